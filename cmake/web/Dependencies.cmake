# The web build's libraries: static archives in QUOBBLE_WEB_SYSROOT, under the target names the
# desktop build's packages give them. The web build has no curl (the browser fetches), no Dear ImGui
# (no debug panel) and no threads.
set(WEB_LIB "${QUOBBLE_WEB_SYSROOT}/lib")
set(WEB_INCLUDE "${QUOBBLE_WEB_SYSROOT}/include")
foreach(archive libSDL2.a libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a libpng16.a libwebp.a libz.a libfreetype.a
                libvorbisfile.a libvorbis.a libogg.a libsqlite3.a libfmt.a)
  if(NOT EXISTS "${WEB_LIB}/${archive}")
    message(FATAL_ERROR " ${WEB_LIB}/${archive} is missing: scripts/web builds the web build's libraries")
  endif()
endforeach()

function(quobble_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  target_include_directories(${name} SYSTEM INTERFACE "${WEB_INCLUDE}" "${WEB_INCLUDE}/SDL2")
endfunction()

quobble_web_library(SDL2::SDL2 "${WEB_LIB}/libSDL2.a")
quobble_web_library(PkgConfig::SDL2_IMAGE
  "${WEB_LIB}/libSDL2_image.a;${WEB_LIB}/libpng16.a;${WEB_LIB}/libwebp.a;${WEB_LIB}/libz.a")
quobble_web_library(PkgConfig::SDL2_TTF "${WEB_LIB}/libSDL2_ttf.a;${WEB_LIB}/libfreetype.a;${WEB_LIB}/libz.a")
quobble_web_library(PkgConfig::SDL2_MIXER
  "${WEB_LIB}/libSDL2_mixer.a;${WEB_LIB}/libvorbisfile.a;${WEB_LIB}/libvorbis.a;${WEB_LIB}/libogg.a")
quobble_web_library(PkgConfig::SQLITE3 "${WEB_LIB}/libsqlite3.a")
quobble_web_library(fmt::fmt "${WEB_LIB}/libfmt.a")
quobble_web_library(nlohmann_json::nlohmann_json "")
add_library(PkgConfig::CURL INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(quobble_imgui_backends INTERFACE)

# What the standard library lacks here comes from small headers of our own (src/platform/web/compat),
# found before the library's own. Coroutines' symmetric transfer compiles to tail calls; the game
# throws and catches, so exceptions are on.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
