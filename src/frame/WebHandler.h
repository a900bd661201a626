#pragma once
// A plain HTTP GET that hands the body to a callback, run as a routine on the run-wide host.
#include <functional>
#include <optional>
#include <string>

#include "frame/VeltMono.h"
#include "platform/base/Object.h"

class WebHandler {
 public:
  using ResponseCallback = std::function<void(std::optional<std::string>)>;

  static constexpr double kTimeoutSeconds = 10;

  explicit WebHandler(VeltMono* veltMono);

  // Returns at once. OnResponse receives the body on success and nothing on any failure (no
  // network, time-out, HTTP error status); the two cannot be told apart. Without a host to run on,
  // the answer is nothing at once. A request whose host goes away before it ends is dropped unanswered.
  void Get(std::string url, ResponseCallback OnResponse);

  // Tests only: a time-out a test can afford to wait for.
  void SetTimeoutForTests(double seconds) { _timeoutSeconds = seconds; }

 private:
  platform::ObjectRef<VeltMono> _veltMono;
  double _timeoutSeconds = kTimeoutSeconds;
};
