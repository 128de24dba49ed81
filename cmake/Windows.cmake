# The Windows build's tests, cross-built: GoogleTest from the sources Debian
# ships, the test programs run under Wine, and the end-to-end tests, which drive
# pastimes.exe under Wine at a pseudo-terminal, built for this machine.

if(NOT CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "cmake/Windows.cmake is for the cross-built Windows program")
endif()

# GoogleTest as Debian's googletest package ships it, built with the cross compiler.
set(PASTIMES_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${PASTIMES_GOOGLETEST_SOURCES} ${PROJECT_BINARY_DIR}/googletest
                 EXCLUDE_FROM_ALL SYSTEM)

# Every Windows program of the build runs through this script, tests and their
# discovery included. The Wine server stays up for a minute after the last program.
find_program(PASTIMES_WINE wine REQUIRED)
find_program(PASTIMES_WINESERVER wineserver REQUIRED)
set(pastimes_wine_prefix ${PROJECT_BINARY_DIR}/wine-prefix)
set(pastimes_wine_persistence 60)
configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.in ${PROJECT_BINARY_DIR}/wine-run
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
