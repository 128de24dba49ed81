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

# The end-to-end tests drive pastimes.exe from this machine, so they are built
# for it, by a build of this project of its own (which builds the POSIX program
# too, to compare a piped session's output with). ctest runs them with the rest.
include(ExternalProject)
set(pastimes_host_build ${PROJECT_BINARY_DIR}/host)
# Under make, the host build shares the jobs of the make that runs it.
if(CMAKE_GENERATOR MATCHES "Make")
  set(pastimes_host_build_command $(MAKE) wine_e2e_tests)
else()
  set(pastimes_host_build_command ${CMAKE_COMMAND} --build <BINARY_DIR> --target wine_e2e_tests)
endif()
ExternalProject_Add(pastimes_wine_e2e
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${pastimes_host_build}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DPASTIMES_WINDOWS_PROGRAM=${PROJECT_BINARY_DIR}/pastimes.exe
             -DPASTIMES_WINE_RUN=${PROJECT_BINARY_DIR}/wine-run
  BUILD_COMMAND ${pastimes_host_build_command}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS pastimes)
set(pastimes_host_tests ${pastimes_host_build}/tests/wine/CTestTestfile.cmake)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/wine-e2e-tests.cmake CONTENT [[
# Written by cmake/Windows.cmake: the end-to-end tests under Wine, or a test
# that fails to say they were never built.
if(EXISTS "@pastimes_host_tests@")
  include("@pastimes_host_tests@")
else()
  add_test(wine_e2e_tests_not_built "@CMAKE_COMMAND@" -E false)
endif()
]] @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
             TEST_INCLUDE_FILES ${PROJECT_BINARY_DIR}/wine-e2e-tests.cmake)
