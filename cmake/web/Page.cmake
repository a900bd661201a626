# The page: the game linked for the browser into build/web/page (index.html, index.js, index.wasm,
# index.data), with its resources packaged beside the code and the data folder on IndexedDB.
set(QUOBBLE_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set(WEB_PAGE_SOURCES "${CMAKE_SOURCE_DIR}/src/platform/web/page")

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
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free,_quobble_page_hidden,_quobble_fetch_done,_quobble_gesture_done,_quobble_find_text,_quobble_screen_size"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  # The self-built SDL2 calls these from its JavaScript (a file: CMake and ninja mangle "$").
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-functions.json"
  -lidbfs.js
  "SHELL:--shell-file ${WEB_PAGE_SOURCES}/shell.html"
  "SHELL:--pre-js ${WEB_PAGE_SOURCES}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--exclude-file *.md")
set_property(TARGET quobble APPEND PROPERTY LINK_DEPENDS
  "${WEB_PAGE_SOURCES}/shell.html" "${WEB_PAGE_SOURCES}/pre.js")

add_custom_target(quobble_page ALL DEPENDS quobble COMMENT "The page is in ${QUOBBLE_PAGE_DIR}")
