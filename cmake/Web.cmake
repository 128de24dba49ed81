# The program as a static web page, built with emscripten: how everything is
# compiled and linked for it, GoogleTest built here, the in-process tests run
# under node, the site assembled in <build>/site, and its tests in headless
# Chromium. The platform layer's own part is in src/platform/CMakeLists.txt.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/Web.cmake is for the emscripten build")
endif()

# Without -fexceptions at compile and link time nothing is caught (and with
# -fwasm-exceptions Asyncify cannot build the program).
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# The page's files from npm (npm ci in web/): the terminal, and the browser
# tests' driver.
set(pastimes_web_modules ${PROJECT_SOURCE_DIR}/web/node_modules)
if(NOT EXISTS ${pastimes_web_modules}/@xterm/xterm/lib/xterm.mjs)
  message(FATAL_ERROR "web/node_modules has no @xterm/xterm: run `npm ci --ignore-scripts` in web/ first")
endif()

# Every program of the build runs under node; the toolchain's default may hand
# node flags that newer versions refuse.
find_program(PASTIMES_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PASTIMES_NODE})

if(PASTIMES_TESTS)
  # GoogleTest as Debian's googletest package ships it, built with em++; the
  # page has no threads.
  set(PASTIMES_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${PASTIMES_GOOGLETEST_SOURCES} ${PROJECT_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL SYSTEM)
  # Every test program runs under node, with the tests' stand-ins for the page
  # and for the site's storage. Node's fetch takes no file name, so the
  # program's code is read and compiled at once instead.
  set(pastimes_test_page ${PROJECT_SOURCE_DIR}/tests/support/page-node.js)
  target_link_options(gtest INTERFACE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
                      "SHELL:--pre-js ${pastimes_test_page}")
  set_property(TARGET gtest APPEND PROPERTY INTERFACE_LINK_DEPENDS ${pastimes_test_page})

  find_program(PASTIMES_CHROMIUM NAMES chromium chromium-browser
               DOC "The Chromium that the browser tests drive (Debian's chromium)")
endif()

# Once the program's target exists: the program as the page loads it, the site,
# and the site's tests.
cmake_language(DEFER CALL pastimes_web_site)

function(pastimes_web_site)
  # The page makes each run a fresh instance of the program (createPastimes)
  # and starts it itself.
  target_link_options(pastimes PRIVATE -sENVIRONMENT=web -sMODULARIZE=1
                      -sEXPORT_NAME=createPastimes -sINVOKE_RUN=0
                      "-sEXPORTED_RUNTIME_METHODS=[callMain]")

  set(site ${PROJECT_BINARY_DIR}/site)
  set(xterm ${pastimes_web_modules}/@xterm/xterm)
  set(page_folder ${PROJECT_SOURCE_DIR}/web)
  set(page_files
    ${page_folder}/index.html ${page_folder}/page.js ${page_folder}/page.css
    ${page_folder}/manifest.webmanifest ${xterm}/css/xterm.css)
  set(icons ${page_folder}/icons/icon-192.png ${page_folder}/icons/icon-512.png)
  set(program_files $<TARGET_FILE:pastimes> $<TARGET_FILE_DIR:pastimes>/pastimes.wasm)
  set(finish ${PROJECT_SOURCE_DIR}/cmake/finish_site.js)
  set(worker ${page_folder}/service-worker.js)
  set(site_files)
  foreach(file IN ITEMS ${page_files} pastimes.js pastimes.wasm xterm.js service-worker.js pastimes.html)
    get_filename_component(name ${file} NAME)
    list(APPEND site_files ${site}/${name})
  endforeach()
  foreach(icon IN LISTS icons)
    get_filename_component(name ${icon} NAME)
    list(APPEND site_files ${site}/icons/${name})
  endforeach()
  # The site is exactly these files: whatever else was there goes. The terminal
  # is its ES module, a quarter smaller than its script for the page's global
  # scope, named .js as every host serves that as JavaScript, which a module
  # must be. Then the service worker, which keeps them all for playing offline,
  # and the game in one file, made from them (cmake/finish_site.js).
  add_custom_command(
    OUTPUT ${site_files}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/icons
    COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${program_files} ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${icons} ${site}/icons
    COMMAND ${CMAKE_COMMAND} -E copy ${xterm}/lib/xterm.mjs ${site}/xterm.js
    COMMAND ${PASTIMES_NODE} ${finish} ${site} ${worker}
    DEPENDS ${page_files} ${icons} ${xterm}/lib/xterm.mjs ${finish} ${worker} pastimes
    COMMENT "Assembling the site in ${site}"
    VERBATIM)
  add_custom_target(pastimes_site ALL DEPENDS ${site_files})

  if(NOT PASTIMES_TESTS)
    return()
  endif()
  # The site served on 127.0.0.1 and played in headless Chromium, one case a test.
  set(browser_test ${PROJECT_SOURCE_DIR}/tests/browser/site_test.js)
  execute_process(COMMAND ${PASTIMES_NODE} ${browser_test} --list
                  OUTPUT_VARIABLE cases OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${browser_test})
  string(REPLACE "\n" ";" cases "${cases}")
  foreach(case IN LISTS cases)
    add_test(NAME Browser.${case} COMMAND ${PASTIMES_NODE} ${browser_test} ${case})
    set_tests_properties(Browser.${case} PROPERTIES
      LABELS browser TIMEOUT 120
      ENVIRONMENT "PASTIMES_SITE=${site};PASTIMES_CHROMIUM=${PASTIMES_CHROMIUM};PASTIMES_BROWSER_OUTPUT=${PROJECT_BINARY_DIR}/browser-tests")
  endforeach()
endfunction()
