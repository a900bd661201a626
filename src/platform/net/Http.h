#pragma once
// HTTP GET on a worker thread, polled once per frame.
//
//   auto request = platform::net::HttpGet(url, {.timeoutSeconds = 5});
//   ... each frame: if (request.IsDone()) use request.Response();
//
// The result reaches the main thread through the main-thread queue, so IsDone() turns true during a
// drain of that queue (the frame loop drains it once per frame). Destroying the request, or assigning
// another to it, cancels an unfinished transfer and drops its result.
// HTTPS peers and host names are always verified; only http and https are spoken, and a transfer that
// began on https never follows a redirect to plain http.
#include <cstddef>
#include <memory>
#include <string>

namespace platform::net {

struct HttpGetOptions {
  // Wall-clock limit for the whole transfer, connection included.
  double timeoutSeconds = 10;
  // A larger body ends the transfer with a network error.
  std::size_t maxBodyBytes = 4 * 1024 * 1024;
  int maxRedirects = 5;
  // Certificate authorities to trust instead of the system's (a private host, or a test server).
  std::string caBundleFile;
};

struct HttpResponse {
  // No usable answer: bad address, name resolution, connection, TLS, time-out, redirects, oversized body.
  bool networkError = false;
  std::string errorText;
  // An answer with a status of 400 or more; its body is kept.
  bool httpError = false;
  long statusCode = 0;
  std::string body;
};

namespace detail {
struct Transfer;
}

class HttpRequest {
 public:
  HttpRequest() = default;
  ~HttpRequest();
  HttpRequest(HttpRequest&& other) noexcept = default;
  HttpRequest& operator=(HttpRequest&& other) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // False for a default-made request.
  bool IsStarted() const { return transfer_ != nullptr; }
  bool IsDone() const;
  // Complete once IsDone(); before that, an empty response.
  const HttpResponse& Response() const;

 private:
  friend HttpRequest HttpGet(std::string url, const HttpGetOptions& options);
  void Cancel();

  std::shared_ptr<detail::Transfer> transfer_;
};

// Starts the transfer and returns at once. A malformed address or unsupported scheme also answers
// through the queue, as a network error.
HttpRequest HttpGet(std::string url, const HttpGetOptions& options = {});

}  // namespace platform::net
