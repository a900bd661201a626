# What keeps a cold build (scripts/test on a clean clone, CI's two cores) short, without changing
# what is built:
# - unity builds: each library's and test binary's sources compiled a few at a time as one
#   translation unit, so the headers they share are parsed, and their templates instantiated, once;
# - precompiled headers for the libraries' heaviest standard and third-party headers;
# - lld as the linker where it is installed.
# The unity build and the precompiled headers are on by default in Debug builds (what scripts/test
# builds); Release builds compile each file on its own, which also checks that every file includes
# what it uses. ccache caches compiles that use a precompiled header only with the sloppiness set
# here.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT EMSCRIPTEN)
  set(QUOBBLE_FAST_BUILD_DEFAULT ON)
else()
  set(QUOBBLE_FAST_BUILD_DEFAULT OFF)
endif()
option(QUOBBLE_UNITY "Compile sources in batches (unity build)" ${QUOBBLE_FAST_BUILD_DEFAULT})
# At -O3 and under the sanitizers the changed inlining order lets GCC 12 report false warnings inside
# std::string; the precompiled headers stay to plain Debug builds.
if(QUOBBLE_FAST_BUILD_DEFAULT AND NOT QUOBBLE_SANITIZE)
  set(QUOBBLE_PCH_DEFAULT ON)
else()
  set(QUOBBLE_PCH_DEFAULT OFF)
endif()
option(QUOBBLE_PCH "Precompile the libraries' heaviest headers" ${QUOBBLE_PCH_DEFAULT})

if(CCACHE_PROGRAM)
  set(QUOBBLE_PCH_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
endif()

# lld links the test binaries several times faster than the default linker.
if(NOT EMSCRIPTEN)
  option(QUOBBLE_LLD "Link with lld where it is installed" ON)
  find_program(QUOBBLE_LLD_PROGRAM ld.lld)
  if(QUOBBLE_LLD AND QUOBBLE_LLD_PROGRAM)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld QUOBBLE_HAS_LLD)
    if(QUOBBLE_HAS_LLD)
      add_link_options(-fuse-ld=lld)
    endif()
  endif()
endif()

# Sources compiled on their own even in a unity build: their file-local names (in an anonymous
# namespace or static) clash with a neighbour's. A new clash shows as a "redefinition" or
# "ambiguating new declaration" error in a Debug build only; rename the file-local name, or list the
# source here (its path from src/ or tests/, or a folder's, ending in /: platform/sdk/ keeps one
# `Process` per source).
set(QUOBBLE_UNITY_SKIP
  platform/debugpanel/OptionsRegistry.cpp
  platform/device/Device.cpp
  platform/render/SpriteRenderer.cpp
  platform/ui/LayoutGroup.cpp
  platform/sdk/
  platform/window/DisplayLoss.cpp
  platform/window/Window.cpp
  e2e/StartupRunTest.cpp
  e2e/WindowRunTest.cpp
  platform/storage/StoreAccessTest.cpp
  popups/widgets/WidgetsTest.cpp
  data/config/ConfigReviewTest.cpp
  e2e/PackageRunTest.cpp
  e2e/FullDiskRunTest.cpp)

# quobble_unity(target BATCH n): compiles the target's sources n at a time when the unity build is on.
function(quobble_unity target)
  cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
  if(QUOBBLE_UNITY)
    if(NOT ARG_BATCH)
      set(ARG_BATCH 8)
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
    # In a batch every source but the first reads to GCC like a header, and it warns of types that
    # use an anonymous namespace there: not so in the sources themselves.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    get_target_property(sources ${target} SOURCES)
    foreach(src ${sources})
      foreach(skip ${QUOBBLE_UNITY_SKIP})
        if(src MATCHES "/${skip}")
          set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endforeach()
  endif()
endfunction()

# quobble_pch(target header...): precompiles the headers for the target when QUOBBLE_PCH is on.
function(quobble_pch target)
  if(QUOBBLE_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    if(QUOBBLE_PCH_LAUNCHER)
      set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${QUOBBLE_PCH_LAUNCHER}")
    endif()
  endif()
endfunction()

# quobble_pch_reuse(target from): compiles the target with the precompiled header made for `from`
# (their compile options must match).
function(quobble_pch_reuse target from)
  if(QUOBBLE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
    if(QUOBBLE_PCH_LAUNCHER)
      set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${QUOBBLE_PCH_LAUNCHER}")
    endif()
  endif()
endfunction()

# The standard and third-party headers most of the game's sources include.
set(QUOBBLE_PCH_HEADERS <algorithm> <chrono> <cmath> <cstdint> <filesystem> <fstream> <functional>
    <map> <memory> <optional> <string> <string_view> <vector> <fmt/format.h>)
