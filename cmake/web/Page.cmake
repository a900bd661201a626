# The page: the game linked for the browser into build/web/page (index.html, index.js, index.wasm,
# index.data), with its resources packaged beside the code and the data folder on IndexedDB; then
# the page's own files (manifest, icons, splash, service worker, compressed copies) beside them.
set(QUOBBLE_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set(WEB_PAGE_SOURCES "${CMAKE_SOURCE_DIR}/src/platform/web/page")

# The resources as the page carries them: pictures and music made lighter for a phone's download
# (tools/web/stage_resources.py), cached by content outside the build folder.
set(QUOBBLE_WEB_STAGE_CACHE "$ENV{HOME}/.cache/quobble-web/stage" CACHE PATH
    "Where the recompressed pictures and music are kept between builds")
set(WEB_RESOURCES "${CMAKE_BINARY_DIR}/resources")
set(WEB_RESOURCES_STAMP "${CMAKE_BINARY_DIR}/resources.stamp")
file(GLOB_RECURSE WEB_RESOURCE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/*")
add_custom_command(OUTPUT "${WEB_RESOURCES_STAMP}"
  COMMAND python3 "${CMAKE_SOURCE_DIR}/tools/web/stage_resources.py" --src "${CMAKE_SOURCE_DIR}/resources"
          --out "${WEB_RESOURCES}" --cache "${QUOBBLE_WEB_STAGE_CACHE}" --stamp "${WEB_RESOURCES_STAMP}"
  DEPENDS ${WEB_RESOURCE_FILES} "${CMAKE_SOURCE_DIR}/tools/web/stage_resources.py"
  COMMENT "Making the resources lighter for the page"
  VERBATIM)
add_custom_target(quobble_web_resources DEPENDS "${WEB_RESOURCES_STAMP}")
add_dependencies(quobble quobble_web_resources)

# The first download holds what the first episode needs; the later episodes' foods, backgrounds and
# music come in a second package that the page fetches once the game runs (later.data), long
# before a player gets there (and, once kept by the service worker, before the game starts).
set(QUOBBLE_WEB_BACKGROUND_EPISODES "Drinks;FastFood;IceCream;SeaFood;SoftDrink" CACHE STRING
    "Episodes whose foods, backgrounds and music the page fetches after the game starts")
set(WEB_LATER_EXCLUDES)
set(WEB_LATER_FILES)
foreach(episode ${QUOBBLE_WEB_BACKGROUND_EPISODES})
  foreach(part "Foods/${episode}" "Episodes/${episode}/background.png" "Audio/Music/Episode_${episode}.ogg")
    if(EXISTS "${CMAKE_SOURCE_DIR}/resources/${part}")
      list(APPEND WEB_LATER_EXCLUDES "SHELL:--exclude-file ${WEB_RESOURCES}/${part}")
      list(APPEND WEB_LATER_FILES "${WEB_RESOURCES}/${part}@/resources/${part}")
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
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free,_engine_page_hidden,_engine_fetch_done,_engine_gesture_done,_engine_find_text,_engine_screen_size,_engine_frame_work,_engine_pointer,_engine_screen_changed,_engine_set_paused,_engine_role_shown"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  # The self-built SDL2 calls these from its JavaScript (a file: CMake and ninja mangle "$").
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-functions.json"
  -lidbfs.js
  "SHELL:--shell-file ${WEB_PAGE_SOURCES}/shell.html"
  "SHELL:--pre-js ${WEB_PAGE_SOURCES}/pre.js"
  "SHELL:--preload-file ${WEB_RESOURCES}@/resources"
  "SHELL:--exclude-file *.md"
  # The desktop's icon: the page has its own (the manifest's).
  "SHELL:--exclude-file ${WEB_RESOURCES}/Icon"
  ${WEB_LATER_EXCLUDES})
set_property(TARGET quobble APPEND PROPERTY LINK_DEPENDS
  "${WEB_PAGE_SOURCES}/shell.html" "${WEB_PAGE_SOURCES}/pre.js" "${WEB_RESOURCES_STAMP}")

add_custom_command(OUTPUT "${QUOBBLE_PAGE_DIR}/later.data" "${QUOBBLE_PAGE_DIR}/later.js"
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          python3 "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" later.data
          --preload ${WEB_LATER_FILES} --js-output=later.js --exclude "*.md"
  WORKING_DIRECTORY "${QUOBBLE_PAGE_DIR}"
  DEPENDS "${WEB_RESOURCES_STAMP}"
  COMMENT "Packaging the later episodes for the page"
  VERBATIM)
# The page's own files: content-hashed names, icons, manifest, splash, service worker, compressed
# copies (tools/web/finish_page.py).
add_custom_command(OUTPUT "${QUOBBLE_PAGE_DIR}/sw.js"
  COMMAND python3 "${CMAKE_SOURCE_DIR}/tools/web/finish_page.py" --page "${QUOBBLE_PAGE_DIR}"
          --art "${CMAKE_SOURCE_DIR}/art" --template "${WEB_PAGE_SOURCES}"
  DEPENDS quobble "${QUOBBLE_PAGE_DIR}/later.data" "${WEB_PAGE_SOURCES}/sw.js"
          "${CMAKE_SOURCE_DIR}/tools/web/finish_page.py" "${CMAKE_SOURCE_DIR}/art/Icon/app_icon.svg"
          "${CMAKE_SOURCE_DIR}/art/Splash/intro.svg"
  COMMENT "Finishing the page: icons, manifest, service worker, compressed copies"
  VERBATIM)
add_custom_target(quobble_page ALL DEPENDS quobble "${QUOBBLE_PAGE_DIR}/later.data" "${QUOBBLE_PAGE_DIR}/sw.js"
  COMMENT "The page is in ${QUOBBLE_PAGE_DIR}")
