#pragma once
// libcurl, loaded on the first request rather than at start: it and the thirty libraries it pulls
// in cost a start-up a noticeable share of its time, and most runs (offline, or without a
// configuration host) never make a request. The web build has no libcurl (the browser fetches).
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

namespace platform::net {

struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

// Loads libcurl the first time (from the main thread); nullptr, with one error line, when it
// cannot be loaded.
const CurlLibrary* Curl();

// True once libcurl has been loaded into the process.
bool CurlLoaded();

}  // namespace platform::net

#endif  // __EMSCRIPTEN__
