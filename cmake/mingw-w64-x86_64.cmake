# Cross-building the Windows console program with Debian's MinGW-w64. The
# -posix thread model's compilers: GoogleTest needs std::mutex, which the
# win32 model's runtime lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(pastimes_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${pastimes_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${pastimes_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${pastimes_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${pastimes_mingw})

# Programs are the build machine's; libraries and headers only the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program runs on its own: no MinGW runtime DLLs to carry beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
