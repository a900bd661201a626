/*
 * Sends an HTTP GET as a routine and answers through a callback, so Get returns without waiting
 * for the reply. Get starts Request on the host, and Request waits for the response, then answers
 * with the body or, after logging a warning, with nothing. Without a host no routine starts, and
 * the callback runs inside Get itself.
 */
#include "frame/WebHandler.h"

#include <fmt/format.h>

#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "platform/net/Http.h"

namespace {

void Warn(const std::string& message) { LogManager::LogWarning<WebHandler>(nullptr, message); }

// The parameters are taken by value because the routine goes on after Get has returned, when
// references to its arguments would dangle.
platform::Routine Request(std::string url, double timeoutSeconds, WebHandler::ResponseCallback onResponse) {
  platform::net::HttpGetOptions options;
  options.timeoutSeconds = timeoutSeconds;
  platform::net::HttpRequest request = platform::net::HttpGet(url, options);
  co_await platform::WaitUntil([&request] { return request.IsDone(); });
  const platform::net::HttpResponse& response = request.Response();
  if (response.networkError) {
    Warn(fmt::format("GET {} failed: {}", url, response.errorText));
    Extensions::SafeInvoke(onResponse, std::nullopt);
  } else if (response.httpError) {
    Warn(fmt::format("GET {} failed with HTTP status {}", url, response.statusCode));
    Extensions::SafeInvoke(onResponse, std::nullopt);
  } else {
    Extensions::SafeInvoke(onResponse, response.body);
  }
}

}  // namespace

WebHandler::WebHandler(VeltMono* veltMono) : _veltMono(veltMono) {}

void WebHandler::Get(std::string url, ResponseCallback OnResponse) {
  VeltMono* host = _veltMono.get();
  if (!host) {
    Warn(fmt::format("GET {} not sent: no routine host", url));
    Extensions::SafeInvoke(OnResponse, std::nullopt);
    return;
  }
  host->StartRoutine(Request(std::move(url), _timeoutSeconds, std::move(OnResponse)));
}
