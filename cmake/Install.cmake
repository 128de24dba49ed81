# Installing and the Debian package. Debian keeps games in /usr/games and their
# manual pages in section 6 (Debian Policy 11.11); the directories are cache
# settings, relative to the prefix, so that a packager can move them.

include(GNUInstallDirs)

set(PASTIMES_INSTALL_GAMESDIR "games" CACHE STRING
    "Where the program is installed, relative to the prefix (Debian: games)")
set(PASTIMES_PACKAGE_MAINTAINER "The pastimes developers <pastimes@example.org>" CACHE STRING
    "The Debian package's maintainer, as \"Name <e-mail>\"")

install(TARGETS pastimes RUNTIME DESTINATION "${PASTIMES_INSTALL_GAMESDIR}")
# A stripped program (cmake --install --strip, and the package) loses the
# compilers' notes of their versions too, as Debian's own strip of a package does.
find_program(PASTIMES_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
if(PASTIMES_OBJCOPY AND NOT WIN32 AND NOT EMSCRIPTEN)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      set(program \"${PASTIMES_INSTALL_GAMESDIR}/$<TARGET_FILE_NAME:pastimes>\")
      if(NOT IS_ABSOLUTE \"\${program}\")
        set(program \"\${CMAKE_INSTALL_PREFIX}/\${program}\")
      endif()
      execute_process(COMMAND \"${PASTIMES_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

# The manual page and the changelog are installed compressed, as Debian wants
# them: gzip -9n leaves out the name and time, so a text always gives the same file.
find_program(PASTIMES_GZIP gzip REQUIRED)
set(pastimes_compressed)
foreach(text IN ITEMS pastimes.6 changelog)
  set(copy "${PROJECT_BINARY_DIR}/doc/${text}")
  add_custom_command(
    OUTPUT "${copy}.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/doc/${text}" "${copy}"
    COMMAND "${PASTIMES_GZIP}" -9nf "${copy}"
    DEPENDS "${PROJECT_SOURCE_DIR}/doc/${text}"
    COMMENT "Compressing doc/${text}"
    VERBATIM)
  list(APPEND pastimes_compressed "${copy}.gz")
endforeach()
add_custom_target(pastimes_compressed_docs ALL DEPENDS ${pastimes_compressed})
# Whatever builds the program (the play command too) makes everything it installs.
add_dependencies(pastimes pastimes_compressed_docs)
install(FILES "${PROJECT_BINARY_DIR}/doc/pastimes.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${PROJECT_BINARY_DIR}/doc/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The changelog's latest entry is the release being built.
file(STRINGS "${PROJECT_SOURCE_DIR}/doc/changelog" pastimes_latest_release LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/doc/changelog")
string(REPLACE "." "\\." pastimes_version_pattern "${PROJECT_VERSION}")
if(NOT pastimes_latest_release MATCHES "^${PROJECT_NAME} \\(${pastimes_version_pattern}\\) ")
  message(FATAL_ERROR "doc/changelog: the latest entry is \"${pastimes_latest_release}\", "
                      "not version ${PROJECT_VERSION} of project() in CMakeLists.txt")
endif()

# The copyright file in Debian's machine-readable format, made from the LICENSE:
# the MIT licence is called Expat there, and its text is indented by one space,
# with a full stop for each empty line.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" pastimes_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
if(NOT pastimes_license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the licence text")
endif()
set(PASTIMES_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" pastimes_license_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " pastimes_license_text " ${pastimes_license_text}")
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/doc/copyright" @ONLY CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: @PROJECT_NAME@

Files: *
Copyright: @PASTIMES_COPYRIGHT_HOLDERS@
License: Expat
@pastimes_license_text@
]])
install(FILES "${PROJECT_BINARY_DIR}/doc/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# `cpack -G DEB` in the build folder: the files above under /usr, the program
# stripped, the dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "The pastimes developers")
set(CPACK_PACKAGE_CONTACT "${PASTIMES_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small console pastimes: clock, Mastermind, quiz and dice")
set(CPACK_PACKAGE_DESCRIPTION
    "A console program of small pastimes behind one numbered main menu: a clock,
a game of Mastermind against the computer, generated arithmetic word problems,
and a dice gambling game whose cash is kept between runs.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PASTIMES_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# install() gives the files 0644 and the program 0755, but directories only the umask allows.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageDirectories.cmake")
# A source package (`cpack --config CPackSourceConfig.cmake`) is the project, not its builds.
set(CPACK_SOURCE_GENERATOR TGZ)
# Regular expressions, which CPack reads once more: [.] is a dot however often it is read.
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/build/" "/Info[.]txt$")
include(CPack)
