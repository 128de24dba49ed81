# The hardening Debian gives its packages (dpkg-buildflags with hardening=+all),
# set here so that every build of the program on an ELF system takes it, with
# dpkg or without: stack protection, format strings checked, the relocations
# read-only once loaded and every symbol bound at start (relro, now), and a
# position-independent program. The C library's checked functions
# (_FORTIFY_SOURCE) need optimisation, so only the optimised builds take them,
# and not the sanitizers' builds, whose own checks of the same calls they would hide.

if(WIN32 OR EMSCRIPTEN OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
if(NOT PASTIMES_SANITIZE)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
