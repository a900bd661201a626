# The web build (scripts/web): Debian's emscripten, with the libraries scripts/web built from
# Debian's source packages into QUOBBLE_WEB_SYSROOT.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT QUOBBLE_WEB_SYSROOT)
  set(QUOBBLE_WEB_SYSROOT "$ENV{QUOBBLE_WEB_SYSROOT}")
endif()
if(NOT QUOBBLE_WEB_SYSROOT)
  set(QUOBBLE_WEB_SYSROOT "$ENV{HOME}/.cache/quobble-web/sysroot")
endif()
set(QUOBBLE_WEB_SYSROOT "${QUOBBLE_WEB_SYSROOT}" CACHE PATH "The web build's libraries (scripts/web builds them)")
list(APPEND CMAKE_FIND_ROOT_PATH "${QUOBBLE_WEB_SYSROOT}")
list(APPEND CMAKE_PREFIX_PATH "${QUOBBLE_WEB_SYSROOT}")

# CMake's checks run emscripten's output under node, without node's own fetch.
if(QUOBBLE_WEB_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUOBBLE_WEB_NODE}" CACHE FILEPATH "node for emscripten's output" FORCE)
endif()
