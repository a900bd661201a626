#pragma once
// Work that other threads hand to the main thread. The frame loop drains the queue once per frame,
// after input and before components update.
#include <functional>

namespace platform {

// Thread-safe; the function runs on the main thread during the next drain.
void PostToMainThread(std::function<void()> work);

// Runs everything posted so far, in posting order. Work posted while draining waits for the next drain.
void DrainMainThreadQueue();

}  // namespace platform
