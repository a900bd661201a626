/*
 * Holds one failure line for the whole process behind a mutex: the first report fills it, readers
 * get copies.
 */
#include "platform/app/StartFailure.h"

#include <mutex>

#include "platform/log/Log.h"

namespace platform {
namespace {

struct FailureState {
  std::mutex mutex;
  std::optional<std::string> line;
};

FailureState& State() {
  static FailureState state;
  return state;
}

}  // namespace

void FailRun(std::string line, bool alreadySaid) {
  auto& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (state.line) return;
    state.line = line;
  }
  // Logged once the mutex is released, so logging never runs under it.
  if (!alreadySaid) log::Error(line);
}

std::optional<std::string> RunFailure() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Copied while the lock is still held, so a later clear cannot touch the caller's line.
  return state.line;
}

void ClearRunFailure() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.line.reset();
}

}  // namespace platform
