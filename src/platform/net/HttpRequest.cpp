// The request handle's members both backends share; each backend defines HttpGet and Cancel
// (Http.cpp for the desktop, HttpFetch.cpp for the web).
#include "platform/net/HttpTransfer.h"

namespace platform::net {

HttpRequest::~HttpRequest() { Cancel(); }

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    Cancel();
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

bool HttpRequest::IsDone() const { return transfer_ && transfer_->done; }

const HttpResponse& HttpRequest::Response() const {
  static const HttpResponse empty;
  return transfer_ ? transfer_->response : empty;
}

}  // namespace platform::net
