/*
 * Passes closures between threads through two vectors, so that the lock is held only to append or
 * swap, never while a closure runs.
 */
#include "platform/core/MainThread.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex queueMutex;
std::vector<std::function<void()>> pending;
std::vector<std::function<void()>> draining;

}  // namespace

void PostToMainThread(std::function<void()> work) {
  std::lock_guard lock(queueMutex);
  pending.push_back(std::move(work));
}

void DrainMainThreadQueue() {
  {
    std::lock_guard lock(queueMutex);
    if (pending.empty()) return;
    draining.swap(pending);
  }
  // Runs unlocked, so a closure may call PostToMainThread without deadlocking on queueMutex.
  for (auto& work : draining) work();
  draining.clear();
}

}  // namespace platform
