# The page: the game linked for the browser into build/web/page (index.html, index.js, index.wasm,
# index.data), with its resources packaged beside the code and the data folder on IndexedDB.
set(QUOBBLE_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set(WEB_PAGE_SOURCES "${CMAKE_SOURCE_DIR}/src/platform/web/page")

# The first download holds what the first episodes need; the later episodes' foods, backgrounds and
# music come in a second package that the page fetches once the game runs (later.data), long
# before a player gets there.
set(QUOBBLE_WEB_LATER_EPISODES "FastFood;IceCream;SeaFood;SoftDrink" CACHE STRING
    "Episodes whose foods, backgrounds and music the page fetches after the game starts")
set(WEB_LATER_EXCLUDES)
set(WEB_LATER_FILES)
foreach(episode ${QUOBBLE_WEB_LATER_EPISODES})
  foreach(part "Foods/${episode}" "Episodes/${episode}/background.png" "Audio/Music/Episode_${episode}.ogg")
    if(EXISTS "${CMAKE_SOURCE_DIR}/resources/${part}")
      list(APPEND WEB_LATER_EXCLUDES "SHELL:--exclude-file */resources/${part}")
      list(APPEND WEB_LATER_FILES "${CMAKE_SOURCE_DIR}/resources/${part}@/resources/${part}")
    endif()
  endforeach()
endforeach()

set_target_properties(quobble PROPERTIES
  OUTPUT_NAME index
  SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${QUOBBLE_PAGE_DIR}")
target_link_options(quobble PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MINIFY_HTML=0"
  "SHELL:-s EXIT_RUNTIME=0"
  # The page calls these; named here, the archives' objects that hold them are linked in.
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free,_engine_page_hidden,_engine_fetch_done,_engine_gesture_done,_engine_find_text,_engine_screen_size,_engine_frame_work,_engine_pointer"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  # The self-built SDL2 calls these from its JavaScript (a file: CMake and ninja mangle "$").
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-functions.json"
  -lidbfs.js
  "SHELL:--shell-file ${WEB_PAGE_SOURCES}/shell.html"
  "SHELL:--pre-js ${WEB_PAGE_SOURCES}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--exclude-file *.md"
  ${WEB_LATER_EXCLUDES})
set_property(TARGET quobble APPEND PROPERTY LINK_DEPENDS
  "${WEB_PAGE_SOURCES}/shell.html" "${WEB_PAGE_SOURCES}/pre.js")

file(GLOB_RECURSE WEB_RESOURCE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/*")
add_custom_command(OUTPUT "${QUOBBLE_PAGE_DIR}/later.data" "${QUOBBLE_PAGE_DIR}/later.js"
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          python3 "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" later.data
          --preload ${WEB_LATER_FILES} --js-output=later.js --exclude "*.md"
  WORKING_DIRECTORY "${QUOBBLE_PAGE_DIR}"
  DEPENDS ${WEB_RESOURCE_FILES}
  COMMENT "Packaging the later episodes for the page"
  VERBATIM)
add_custom_target(quobble_page ALL DEPENDS quobble "${QUOBBLE_PAGE_DIR}/later.data"
  COMMENT "The page is in ${QUOBBLE_PAGE_DIR}")
