// HTTP GET for the web build: the browser's fetch, with the same time-out, body cap and redirect
// rule as the desktop build's, answering through the main-thread queue as it does. The browser does
// the TLS and follows redirects itself (up to its own limit); a peer on another origin must allow
// this page's origin (CORS).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/MainThread.h"
#include "platform/net/Http.h"
#include "platform/net/HttpTransfer.h"

// clang-format off
EM_JS(void, engine_fetch_start, (int id, const char* urlText, double timeoutMs, double maxBytes), {
  var url = UTF8ToString(urlText);
  var done = Module._engine_fetch_done;
  var controller = typeof AbortController === 'function' ? new AbortController() : null;
  var finished = false;
  var timedOut = false;
  Module.engineFetches = Module.engineFetches || {};
  function finish(networkError, status, text, bytes) {
    // The time-out, the browser's promise and a cancel can each end the transfer; the first one
    // sets finished, so engine_fetch_done is called at most once for an id.
    if (finished) return;
    finished = true;
    clearTimeout(timer);
    delete Module.engineFetches[id];
    var errorPtr = 0, bodyPtr = 0, length = 0;
    if (text) {
      // lengthBytesUTF8 leaves out the terminating zero, so one byte is added; engine_fetch_done
      // frees this block and the body's.
      var size = lengthBytesUTF8(text) + 1;
      errorPtr = _malloc(size);
      stringToUTF8(text, errorPtr, size);
    }
    if (bytes && bytes.length > 0) {
      length = bytes.length;
      bodyPtr = _malloc(length);
      HEAPU8.set(bytes, bodyPtr);
    }
    done(id, networkError ? 1 : 0, status, errorPtr, bodyPtr, length);
  }
  var timer = setTimeout(function () {
    timedOut = true;
    // The abort rejects the fetch promise in a later step; by then finish has run, so the catch
    // handler returns at once and the text given here stands.
    if (controller) controller.abort();
    finish(true, 0, 'the transfer timed out after ' + timeoutMs + ' ms', null);
  }, timeoutMs);
  Module.engineFetches[id] = function () {
    // Set before the abort, so that the rejection it causes is ignored and a cancelled transfer
    // does not answer.
    finished = true;
    clearTimeout(timer);
    if (controller) controller.abort();
    delete Module.engineFetches[id];
  };
  var started = /^https:/i.test(url);
  var scheme = /^([a-z][a-z0-9+.-]*):/i.exec(url);
  if (!scheme || !/^https?$/i.test(scheme[1])) {
    // Answered from a later turn of the event loop, so engine_fetch_start returns first, as it
    // does with a real fetch.
    setTimeout(function () { finish(true, 0, 'only http and https are spoken: ' + url, null); }, 0);
    return;
  }
  fetch(url, {method: 'GET', redirect: 'follow', credentials: 'omit', cache: 'no-store',
              signal: controller ? controller.signal : undefined})
    .then(function (response) {
      if (finished) return;
      // response.url is the address after the browser's redirects, so an https start that ends on
      // http is refused before its body is read.
      if (started && /^http:/i.test(response.url)) {
        finish(true, 0, 'a transfer begun on https was redirected to plain http', null);
        return;
      }
      // A missing header gives Number(null), which is 0 and passes; the byte count below then
      // decides. That count is needed with a header too, as a compressed body can unpack to more
      // than the declared length.
      var declared = Number(response.headers.get('Content-Length'));
      if (declared > maxBytes) {
        if (controller) controller.abort();
        finish(true, 0, 'the response body is larger than ' + maxBytes + ' bytes', null);
        return;
      }
      return response.arrayBuffer().then(function (buffer) {
        if (buffer.byteLength > maxBytes) {
          finish(true, 0, 'the response body is larger than ' + maxBytes + ' bytes', null);
          return;
        }
        // A status such as 404 is still an answer to the browser, so it comes through here with
        // its body; engine_fetch_done marks it as an httpError.
        finish(false, response.status, '', new Uint8Array(buffer));
      });
    })
    .catch(function (error) {
      if (finished) return;
      finish(true, 0, timedOut ? 'the transfer timed out' : ('the browser could not fetch ' + url + ': ' + error), null);
    });
});

EM_JS(void, engine_fetch_cancel, (int id), {
  var cancel = Module.engineFetches && Module.engineFetches[id];
  if (cancel) cancel();
});
// clang-format on

namespace platform::net {

namespace {

// Transfers awaiting an answer, by id. The pointers are weak, so the map does not keep a transfer
// alive once its request is gone.
std::unordered_map<int, std::weak_ptr<detail::Transfer>>& Running() {
  static std::unordered_map<int, std::weak_ptr<detail::Transfer>> running;
  return running;
}

int nextId = 1;

}  // namespace

void HttpRequest::Cancel() {
  if (!transfer_ || transfer_->done) return;
  Running().erase(transfer_->id);
  engine_fetch_cancel(transfer_->id);
}

HttpRequest HttpGet(std::string url, const HttpGetOptions& options) {
  HttpRequest request;
  request.transfer_ = std::make_shared<detail::Transfer>();
  request.transfer_->id = nextId++;
  Running()[request.transfer_->id] = request.transfer_;
  // A time-out of zero or less becomes 1 ms, not an endless wait; 2.5 seconds becomes 2500.
  const double timeoutMs = options.timeoutSeconds > 0 ? options.timeoutSeconds * 1000.0 : 1.0;
  engine_fetch_start(request.transfer_->id, url.c_str(), timeoutMs, static_cast<double>(options.maxBodyBytes));
  return request;
}

}  // namespace platform::net

// The page's answer to one transfer; the result reaches its request through the main-thread queue,
// as the desktop build's worker delivers it.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_fetch_done(int id, int networkError, int status, char* errorText,
                                                          std::uint8_t* body, int length) {
  using namespace platform::net;
  HttpResponse response;
  response.networkError = networkError != 0;
  if (errorText) response.errorText = errorText;
  if (!response.networkError) {
    response.statusCode = status;
    response.httpError = status >= 400;
    if (body && length > 0) response.body.assign(reinterpret_cast<const char*>(body), static_cast<std::size_t>(length));
  }
  // The text and body are copied by now, and both blocks are freed ahead of the early return for a
  // cancelled id; free accepts the null of an empty one.
  std::free(errorText);
  std::free(body);
  auto& running = Running();
  auto it = running.find(id);
  if (it == running.end()) return;  // cancelled
  std::weak_ptr<detail::Transfer> owner = it->second;
  running.erase(it);
  platform::PostToMainThread([owner, response = std::move(response)]() mutable {
    // The request may be destroyed between the post and this call; lock then gives null and the
    // response is dropped.
    if (auto transfer = owner.lock()) {
      transfer->response = std::move(response);
      transfer->done = true;
    }
  });
}
#endif
