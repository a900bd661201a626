# -Wno-restrict, -Wno-maybe-uninitialized: GCC 12 reports false positives inside std::string at -O3.
set(QUOBBLE_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Wno-restrict
    -Wno-maybe-uninitialized)
if(QUOBBLE_WERROR)
  list(APPEND QUOBBLE_WARNINGS -Werror)
endif()
if(EMSCRIPTEN)
  # clang: the GCC-only switches above are not its own.
  list(APPEND QUOBBLE_WARNINGS -Wno-unknown-warning-option)
endif()

function(quobble_warnings target)
  target_compile_options(${target} PRIVATE ${QUOBBLE_WARNINGS})
endfunction()

if(NOT EMSCRIPTEN)
# Dear ImGui's SDL2 and SDL_Renderer backends, compiled from the sources Debian ships with
# libimgui-dev. They are the library's code, not ours: built without our warning flags.
set(QUOBBLE_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends CACHE PATH
    "The folder holding Dear ImGui's imgui_impl_sdl.cpp and imgui_impl_sdlrenderer.cpp")
set(IMGUI_BACKEND_SOURCES ${QUOBBLE_IMGUI_BACKENDS})
foreach(backend imgui_impl_sdl.cpp imgui_impl_sdlrenderer.cpp)
  if(NOT EXISTS ${IMGUI_BACKEND_SOURCES}/${backend})
    # Indented, so CMake prints it as the one line it is.
    message(FATAL_ERROR " Dear ImGui's example backend ${IMGUI_BACKEND_SOURCES}/${backend} is missing: reinstall libimgui-dev with its documentation folder (slim images strip /usr/share/doc) or point -DQUOBBLE_IMGUI_BACKENDS=DIR at a copy.")
  endif()
endforeach()
add_library(quobble_imgui_backends STATIC
  ${IMGUI_BACKEND_SOURCES}/imgui_impl_sdl.cpp
  ${IMGUI_BACKEND_SOURCES}/imgui_impl_sdlrenderer.cpp)
target_include_directories(quobble_imgui_backends SYSTEM PUBLIC /usr/include/imgui/backends)
target_link_libraries(quobble_imgui_backends PUBLIC SDL2::SDL2 PkgConfig::IMGUI)
endif()

# Where the program looks for its resources when nothing else says: the source tree's, or the
# page's packaged folder on the web.
if(EMSCRIPTEN)
  set(QUOBBLE_RESOURCES_DEFAULT /resources)
else()
  set(QUOBBLE_RESOURCES_DEFAULT ${CMAKE_SOURCE_DIR}/resources)
endif()

# The engine layer: every source under src/platform.
file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
# The commit it is built from, rewritten at every build when it changed (cmake/BuildCommit.cmake);
# compiled on its own, so a new commit recompiles one small file.
set(QUOBBLE_COMMIT_SOURCE ${CMAKE_BINARY_DIR}/generated/BuildCommit.cpp)
add_custom_target(quobble_commit
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${QUOBBLE_COMMIT_SOURCE}
          -P ${CMAKE_SOURCE_DIR}/cmake/BuildCommit.cmake
  BYPRODUCTS ${QUOBBLE_COMMIT_SOURCE} VERBATIM)
set_source_files_properties(${QUOBBLE_COMMIT_SOURCE} PROPERTIES GENERATED TRUE SKIP_UNITY_BUILD_INCLUSION TRUE
                            SKIP_PRECOMPILE_HEADERS TRUE)
add_library(quobble_platform STATIC ${PLATFORM_SOURCES} ${QUOBBLE_COMMIT_SOURCE})
add_dependencies(quobble_platform quobble_commit)
target_include_directories(quobble_platform PUBLIC ${CMAKE_SOURCE_DIR}/src)
# The engine reads the build's facts under names of its own (APP_*); the game's code and tests
# read the same facts under the game's names.
target_compile_definitions(quobble_platform PUBLIC
  APP_VERSION="${PROJECT_VERSION}"
  APP_SOURCE_RESOURCES="${QUOBBLE_RESOURCES_DEFAULT}"
  $<$<CONFIG:Debug>:APP_DEVELOPMENT_BUILD=1>
  QUOBBLE_VERSION="${PROJECT_VERSION}"
  QUOBBLE_SOURCE_RESOURCES="${QUOBBLE_RESOURCES_DEFAULT}"
  $<$<CONFIG:Debug>:QUOBBLE_DEVELOPMENT_BUILD=1>)
# libcurl and SDL2_mixer are loaded when first needed (src/platform/net/CurlLibrary.h,
# src/platform/audio/MixerLibrary.h): their headers only here.
target_link_libraries(quobble_platform PUBLIC
  SDL2::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF
  PkgConfig::SQLITE3 PkgConfig::IMGUI quobble_imgui_backends
  nlohmann_json::nlohmann_json fmt::fmt Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(quobble_platform SYSTEM PUBLIC ${CURL_INCLUDE_DIRS} ${SDL2_MIXER_INCLUDE_DIRS})
if(EMSCRIPTEN)
  # The page links the mixer in; it has no libcurl.
  target_link_libraries(quobble_platform PUBLIC PkgConfig::SDL2_MIXER)
endif()
quobble_warnings(quobble_platform)
quobble_unity(quobble_platform)
quobble_pch(quobble_platform ${QUOBBLE_PCH_HEADERS})

# The game: every subsystem folder and the scene builders.
set(GAME_SOURCES)
foreach(dir frame data shared level truck popups audio ads analytics debug wiring scenes bot)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND GAME_SOURCES ${dir_sources})
endforeach()
# The popups' builders register themselves (scenes/popups/PopupKit.h) and nothing names them, so an
# archive would leave them out of a program: they are compiled once and linked into every program that
# links the game.
file(GLOB POPUP_BUILDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/scenes/popups/*Popup.cpp)
if(POPUP_BUILDER_SOURCES)
  list(REMOVE_ITEM GAME_SOURCES ${POPUP_BUILDER_SOURCES})
endif()
if(GAME_SOURCES)
  add_library(quobble_game STATIC ${GAME_SOURCES})
else()
  add_library(quobble_game INTERFACE)
endif()
if(GAME_SOURCES)
  target_link_libraries(quobble_game PUBLIC quobble_platform)
  target_compile_definitions(quobble_game PUBLIC QUOBBLE_ENVIRONMENT="${QUOBBLE_ENVIRONMENT}")
  quobble_warnings(quobble_game)
  quobble_unity(quobble_game)
  quobble_pch(quobble_game ${QUOBBLE_PCH_HEADERS})
  if(POPUP_BUILDER_SOURCES)
    add_library(quobble_popup_builders OBJECT ${POPUP_BUILDER_SOURCES})
    target_link_libraries(quobble_popup_builders PRIVATE quobble_platform)
    target_compile_definitions(quobble_popup_builders PRIVATE QUOBBLE_ENVIRONMENT="${QUOBBLE_ENVIRONMENT}")
    quobble_warnings(quobble_popup_builders)
    target_sources(quobble_game INTERFACE $<TARGET_OBJECTS:quobble_popup_builders>)
  endif()
else()
  target_link_libraries(quobble_game INTERFACE quobble_platform)
endif()

add_executable(quobble ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(quobble PRIVATE quobble_game)
quobble_warnings(quobble)

# The engine's demo screen: its own small program on the engine layer alone, not part of the game.
add_library(quobble_demo_scene STATIC ${CMAKE_SOURCE_DIR}/src/demo/DemoScene.cpp)
target_link_libraries(quobble_demo_scene PUBLIC quobble_platform)
quobble_warnings(quobble_demo_scene)
add_executable(quobble-demo ${CMAKE_SOURCE_DIR}/src/demo/main.cpp)
target_link_libraries(quobble-demo PRIVATE quobble_demo_scene)
quobble_warnings(quobble-demo)

# The resources sit beside the executables, as in an installed build (the page packages its own).
if(NOT EMSCRIPTEN)
  add_custom_command(TARGET quobble POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_SOURCE_DIR}/resources $<TARGET_FILE_DIR:quobble>/resources)
endif()

# The balance simulator: drives the game binary (one process per simulated player) and reports.
if(NOT EMSCRIPTEN)
  file(GLOB SIMULATOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/simulator/*.cpp)
  list(FILTER SIMULATOR_SOURCES EXCLUDE REGEX "/main\\.cpp$")
  add_library(quobble_simulator STATIC ${SIMULATOR_SOURCES})
  target_link_libraries(quobble_simulator PUBLIC quobble_game)
  quobble_warnings(quobble_simulator)
  quobble_unity(quobble_simulator)
  quobble_pch(quobble_simulator ${QUOBBLE_PCH_HEADERS})
  add_executable(quobble-sim ${CMAKE_SOURCE_DIR}/src/simulator/main.cpp)
  target_link_libraries(quobble-sim PRIVATE quobble_simulator)
  quobble_warnings(quobble-sim)
  add_dependencies(quobble-sim quobble)
endif()
