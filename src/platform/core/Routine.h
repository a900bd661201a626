#pragma once
// Routines: C++20 coroutines stepped once per frame on the main thread.
//
//   Routine Blink(Image* image) {
//     while (true) {
//       co_await WaitSeconds(0.5f);
//       image->SetEnabled(!image->enabled());
//     }
//   }
//   component->StartRoutine(Blink(image));
//
// A routine runs synchronously until its first wait. It can wait for the next frame, seconds of game
// time, a condition, another routine (co_await Child() runs it nested; co_await handle waits for a
// started one) or an asynchronous operation. It belongs to the component that started it and ends
// for good when that component's object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Object.h"

namespace platform {

class Component;
struct RoutineTask;

// Anything a routine can wait on until it reports done (scene loads, clip loads, requests).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
};

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
  // True while the routine has neither finished nor been stopped.
  bool IsRunning() const;
  // Stops the routine if it still runs. Safe at any time, also once the scheduler has gone: an
  // object that starts a routine on someone else's host stops it this way when it goes.
  void Stop() const;
  // Lets a routine wait until another one has ended.
  bool await_ready() const noexcept { return !IsRunning(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const noexcept;
  void await_resume() const noexcept {}
};

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a routine runs it nested: the caller resumes when it finishes.
  bool await_ready() const noexcept { return done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class Routines;
  Handle handle_;
};

// --- what a routine can wait for ---------------------------------------------------------------

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, Condition, Routine, Async };

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const noexcept;
  void await_resume() const noexcept {}
};

// Seconds of game time; a zero delay still waits until a later frame.
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const noexcept;
  void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> p) : WaitUntil([p = std::move(p)] { return !p(); }) {}
};

struct WaitFor {
  std::shared_ptr<AsyncOperation> operation;
  explicit WaitFor(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
  bool await_ready() const noexcept { return !operation || operation->isDone(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept;
  void await_resume() const noexcept {}
};

// --- the scheduler -----------------------------------------------------------------------------

struct RoutineTask {
  std::uint64_t id = 0;
  Component* host = nullptr;
  ObjectRef<Component> hostRef;
  Routine root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  std::uint64_t waitFrame = 0;
  double waitUntilTime = 0;
  std::function<bool()>* condition = nullptr;
  std::uint64_t awaitedTask = 0;
  AsyncOperation* operation = nullptr;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

class Routines {
 public:
  Routines();
  ~Routines();
  static Routines& Current();

  RoutineHandle Start(Component* host, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOn(Component* host);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;

  // Sets the clock at the start of a frame, so a routine started anywhere in the frame (input, pointer
  // dispatch, Update) measures its waits from this frame, not the one before.
  void BeginFrame(std::uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
  }
  // One step per frame: resumes every routine whose wait is over.
  void Tick(std::uint64_t frame, double time);

  std::uint64_t frame() const { return frame_; }
  double time() const { return time_; }
  size_t count() const { return tasks_.size(); }

 private:
  bool Ready(const RoutineTask& task) const;
  void Resume(RoutineTask& task);
  void Release(size_t index);
  RoutineTask* Find(std::uint64_t id) const;

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<std::unique_ptr<RoutineTask>> spare_;
  std::uint64_t nextId_ = 1;
  std::uint64_t frame_ = 0;
  double time_ = 0;
  bool ticking_ = false;
};

// --- templates -----------------------------------------------------------------------------------

namespace detail {
template <class P>
RoutineTask* TaskOf(std::coroutine_handle<P> h) {
  static_assert(std::is_same_v<P, Routine::promise_type>, "only routines can wait here");
  return h.promise().task;
}
}  // namespace detail

template <class P>
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<P> parent) noexcept {
  RoutineTask* task = detail::TaskOf(parent);
  handle_.promise().task = task;
  handle_.promise().continuation = parent;
  if (task) task->leaf = handle_;
  return handle_;
}

template <class P>
void NextFrame::await_suspend(std::coroutine_handle<P> h) const noexcept {
  RoutineTask* t = detail::TaskOf(h);
  t->wait = WaitKind::NextFrame;
  t->waitFrame = Routines::Current().frame();
}

template <class P>
void WaitSeconds::await_suspend(std::coroutine_handle<P> h) const noexcept {
  RoutineTask* t = detail::TaskOf(h);
  auto& r = Routines::Current();
  t->wait = WaitKind::Seconds;
  t->waitFrame = r.frame();
  t->waitUntilTime = r.time() + static_cast<double>(seconds);
}

template <class P>
void WaitUntil::await_suspend(std::coroutine_handle<P> h) noexcept {
  RoutineTask* t = detail::TaskOf(h);
  t->wait = WaitKind::Condition;
  t->waitFrame = Routines::Current().frame();
  t->condition = &predicate;
}

template <class P>
void WaitFor::await_suspend(std::coroutine_handle<P> h) noexcept {
  RoutineTask* t = detail::TaskOf(h);
  t->wait = WaitKind::Async;
  t->waitFrame = Routines::Current().frame();
  t->operation = operation.get();
}

template <class P>
void RoutineHandle::await_suspend(std::coroutine_handle<P> h) const noexcept {
  RoutineTask* t = detail::TaskOf(h);
  t->wait = WaitKind::Routine;
  t->waitFrame = Routines::Current().frame();
  t->awaitedTask = id;
}

}  // namespace platform
