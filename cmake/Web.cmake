# The browser build: core, vcl, drill, worksheet, records and app compiled
# with Debian's emscripten over web/ (the browser's backend) instead of qt/,
# into a folder of plain static files: build/web/site/. SQLite comes as its
# amalgamation source from a package of the npm registry, fetched once at
# configure time with npm; nothing else is downloaded.
enable_language(C)

set(DRIMO_SQLITE_PACKAGE better-sqlite3@12.11.1 CACHE STRING
    "The npm package whose deps/sqlite3/ holds SQLite's amalgamation")
# The package's tarball as it was checked (SQLite 3.53.2), so that a changed
# one is never compiled in unseen.
set(DRIMO_SQLITE_PACKAGE_SHA512 76af40b40a608393c616d0733c54819771d94231e893981a40233ace1d989346929830acd426e7548f3f1e001242434ab16169b1e20ef5b7a0e71c696216c87c
    CACHE STRING "SHA-512 of DRIMO_SQLITE_PACKAGE's tarball")
set(DRIMO_SQLITE_DIR ${CMAKE_BINARY_DIR}/_deps/sqlite CACHE PATH
    "A folder with sqlite3.c and sqlite3.h; filled from DRIMO_SQLITE_PACKAGE when empty")
if(NOT EXISTS ${DRIMO_SQLITE_DIR}/sqlite3.c)
  find_program(DRIMO_NPM npm REQUIRED)
  set(fetch ${CMAKE_BINARY_DIR}/_deps/fetch)
  file(MAKE_DIRECTORY ${fetch})
  execute_process(COMMAND ${DRIMO_NPM} pack ${DRIMO_SQLITE_PACKAGE} --silent
                  WORKING_DIRECTORY ${fetch} OUTPUT_VARIABLE tarball
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT EXISTS ${fetch}/${tarball})
    message(FATAL_ERROR "npm pack ${DRIMO_SQLITE_PACKAGE} failed: SQLite's source is needed")
  endif()
  file(SHA512 ${fetch}/${tarball} sum)
  if(NOT sum STREQUAL DRIMO_SQLITE_PACKAGE_SHA512)
    message(FATAL_ERROR "${tarball} is not the package checked (SHA-512 ${sum})")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${fetch}/${tarball} DESTINATION ${fetch}
       PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
  file(COPY ${fetch}/package/deps/sqlite3/sqlite3.c ${fetch}/package/deps/sqlite3/sqlite3.h
       DESTINATION ${DRIMO_SQLITE_DIR})
  file(REMOVE_RECURSE ${fetch})
endif()

# One connection on one thread; no extensions. The browser's file system has
# no shared memory for a write-ahead log, so the record keeps a rollback
# journal there (asking for WAL leaves the mode as it is).
add_library(drimo_sqlite STATIC ${DRIMO_SQLITE_DIR}/sqlite3.c)
target_include_directories(drimo_sqlite SYSTEM PUBLIC ${DRIMO_SQLITE_DIR})
target_compile_definitions(drimo_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_OMIT_WAL SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED)
target_compile_options(drimo_sqlite PRIVATE -w)  # SQLite's own code, not ours to warn about

# Exceptions are caught as on the desktop (a platform error ends its event).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

drimo_library(drimo_core core)
drimo_library(drimo_vcl vcl EXCLUDE vcl/Jpeg.cpp)
drimo_library(drimo_drill drill)
target_link_libraries(drimo_drill PUBLIC drimo_core drimo_vcl)
# The desktop window opens its record and its printing as modules with
# dlopen; the browser links the record itself.
drimo_library(drimo_files files EXCLUDE files/Modules.cpp)
# What waits for the school in the outbox, and the sender that posts it to
# a drimo-server, come along; the connection to PostgreSQL stays behind.
drimo_library(drimo_records records records/server/BatchJson.cpp records/server/LoginCode.cpp
              records/server/Outbox.cpp records/server/ApiSender.cpp
              EXCLUDE records/WindowRecord.cpp records/RecordModuleEntry.cpp)
target_link_libraries(drimo_records PUBLIC drimo_core drimo_files drimo_sqlite)
drimo_library(drimo_worksheet worksheet)
target_link_libraries(drimo_worksheet PUBLIC drimo_core drimo_vcl)
set(DRIMO_EMBED_HEADERS_ONLY ON)
include(cmake/EmbedAssets.cmake)
drimo_library(drimo_app app ${DRIMO_EMBEDDED_ASSETS})
target_link_libraries(drimo_app PUBLIC drimo_drill drimo_worksheet drimo_core drimo_vcl)
drimo_library(drimo_web web)
target_link_libraries(drimo_web PUBLIC drimo_vcl)

set(DRIMO_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(drimo programs/WebMain.cpp)
target_link_libraries(drimo PRIVATE drimo_app drimo_web drimo_records)
set_target_properties(drimo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${DRIMO_SITE})
target_link_options(drimo PRIVATE -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1
                    -sENVIRONMENT=web
                    -sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency])

# The page around the program, the pictures and the icon, as they are, and
# the list of them all that the service worker stores for use offline.
file(GLOB DRIMO_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/page/*)
file(GLOB DRIMO_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.jpg)
set(precache "\"./\", \"drimo.js\", \"drimo.wasm\", \"icon-128.png\", \"icon-256.png\", \"icon.svg\"")
foreach(f IN LISTS DRIMO_PAGE_FILES)
  get_filename_component(name ${f} NAME)
  if(NOT name STREQUAL "sw.js")
    string(APPEND precache ", \"${name}\"")
  endif()
endforeach()
foreach(f IN LISTS DRIMO_ASSET_FILES)
  get_filename_component(name ${f} NAME)
  string(APPEND precache ", \"assets/${name}\"")
endforeach()
file(WRITE ${DRIMO_SITE}/precache.json.tmp "[${precache}]\n")
file(COPY_FILE ${DRIMO_SITE}/precache.json.tmp ${DRIMO_SITE}/precache.json ONLY_IF_DIFFERENT)
file(REMOVE ${DRIMO_SITE}/precache.json.tmp)
set(DRIMO_ICONS ${CMAKE_CURRENT_SOURCE_DIR}/dist/icons/hicolor)
add_custom_target(drimo_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DRIMO_SITE}/assets
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DRIMO_PAGE_FILES} ${DRIMO_SITE}/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DRIMO_ASSET_FILES} ${DRIMO_SITE}/assets/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DRIMO_ICONS}/128x128/apps/${DRIMO_APP_ID}.png
          ${DRIMO_SITE}/icon-128.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DRIMO_ICONS}/256x256/apps/${DRIMO_APP_ID}.png
          ${DRIMO_SITE}/icon-256.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DRIMO_ICONS}/scalable/apps/${DRIMO_APP_ID}.svg
          ${DRIMO_SITE}/icon.svg
  DEPENDS ${DRIMO_PAGE_FILES} ${DRIMO_ASSET_FILES}
  COMMENT "The page, its pictures and its icon")
