#pragma once

#include <atomic>
#include <memory>

#include "platform/net/Http.h"

namespace platform::net::detail {

// The part of a request the main thread sees, as both backends keep it. Only the main thread reads
// or writes it.
struct Transfer {
  bool done = false;
  HttpResponse response;
  // The desktop worker's stop flag, shared with its side of the transfer.
  std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
  // The web page's number for the fetch.
  int id = 0;
};

}  // namespace platform::net::detail
