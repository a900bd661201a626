#include "platform/net/CurlLibrary.h"

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>
#include <fmt/format.h>

#include <atomic>

#include "platform/log/Log.h"

namespace platform::net {
namespace {

std::atomic<bool> loaded{false};

const CurlLibrary* Load() {
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    log::Error(fmt::format("Http: cannot load libcurl: {}", why ? why : "not found"));
    return nullptr;
  }
  static CurlLibrary library;
  bool complete = true;
  auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (!function) {
      log::Error(fmt::format("Http: libcurl lacks {}", name));
      complete = false;
    }
  };
  bind(library.global_init, "curl_global_init");
  bind(library.easy_init, "curl_easy_init");
  bind(library.easy_setopt, "curl_easy_setopt");
  bind(library.easy_getinfo, "curl_easy_getinfo");
  bind(library.easy_strerror, "curl_easy_strerror");
  bind(library.easy_cleanup, "curl_easy_cleanup");
  bind(library.multi_init, "curl_multi_init");
  bind(library.multi_add_handle, "curl_multi_add_handle");
  bind(library.multi_remove_handle, "curl_multi_remove_handle");
  bind(library.multi_perform, "curl_multi_perform");
  bind(library.multi_poll, "curl_multi_poll");
  bind(library.multi_wakeup, "curl_multi_wakeup");
  bind(library.multi_info_read, "curl_multi_info_read");
  bind(library.multi_cleanup, "curl_multi_cleanup");
  if (!complete) return nullptr;
  // Kept loaded for the rest of the run: the worker and its handles use it until exit.
  loaded = true;
  return &library;
}

}  // namespace

const CurlLibrary* Curl() {
  static const CurlLibrary* library = Load();
  return library;
}

bool CurlLoaded() { return loaded; }

}  // namespace platform::net

#endif  // __EMSCRIPTEN__
