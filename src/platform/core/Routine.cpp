/*
 * Runs routines as tasks. Start executes a coroutine up to its first wait, the awaiter records on
 * the task what it waits for, and Tick later resumes the tasks whose wait is over. A task's leaf
 * is the innermost coroutine of a nested chain, and it moves back to the parent when a child ends.
 * Ended tasks are only flagged while code may still be using them, then released and their records
 * recycled.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace platform {
namespace {
Routines* currentRoutines = nullptr;
// Absorbs rounding in summed frame times: a wait until 0.5 is over at 0.499995, since adding
// 0.00001 gives 0.500005.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// --- Routine ------------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Runs when a coroutine reaches its end. A nested one passes control straight to its parent and
// makes that the leaf; a root marks the task finished. In a stopped task the parent isn't resumed.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  RoutineTask* task = p.task;
  if (task && !task->stopped && p.continuation) {
    task->leaf = p.continuation;
    return p.continuation;
  }
  if (task && !p.continuation) task->finished = true;
  return std::noop_coroutine();
}

// Stops the whole task, so an error in a nested routine ends its callers too and can't be caught
// by them.
void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  log::Error("routine stopped by an error: " + what);
  if (task) task->stopped = true;
}

bool RoutineHandle::IsRunning() const { return id != 0 && Routines::Current().IsRunning(*this); }

void RoutineHandle::Stop() const {
  if (id != 0 && currentRoutines) currentRoutines->Stop(*this);
}

// --- Routines ------------------------------------------------------------------------------------

Routines::Routines() {
  assert(!currentRoutines);
  currentRoutines = this;
}

Routines::~Routines() {
  // Frames are destroyed before the scheduler goes, while their hosts may still be read.
  tasks_.clear();
  spare_.clear();
  if (currentRoutines == this) currentRoutines = nullptr;
}

Routines& Routines::Current() {
  assert(currentRoutines && "no routine scheduler: create an App first");
  return *currentRoutines;
}

RoutineHandle Routines::Start(Component* host, Routine routine) {
  if (!routine.valid()) return {};
  if (!host || host->IsDestroyPending() || !host->gameObject()->activeInHierarchy()) {
    log::Warning("routine not started: " + (host ? host->gameObject()->name() : std::string("no host")) +
                 " is inactive");
    return {};
  }
  std::unique_ptr<RoutineTask> task;
  if (!spare_.empty()) {
    task = std::move(spare_.back());
    spare_.pop_back();
    *task = RoutineTask{};
  } else {
    task = std::make_unique<RoutineTask>();
  }
  RoutineTask* t = task.get();
  // Ids keep rising even for recycled records, so an old handle never matches a newer routine.
  t->id = nextId_++;
  t->host = host;
  // Tick goes through hostRef and checks it for null; the raw pointer is only compared, in
  // StopAllOn.
  t->hostRef = host;
  t->root = std::move(routine);
  // Awaiters find the task through the promise, so this must be set before the first Resume.
  t->root.handle_.promise().task = t;
  t->leaf = t->root.handle_;
  tasks_.push_back(std::move(task));

  RoutineHandle handle{t->id};
  Resume(*t);
  // During a tick the list must not shrink, so Tick's own sweep releases the task. Otherwise its
  // position is looked up afresh, as the routine may have started or stopped others.
  if ((t->finished || t->stopped) && !ticking_) {
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [t](auto& p) { return p.get() == t; });
    if (it != tasks_.end()) Release(static_cast<size_t>(it - tasks_.begin()));
  }
  return handle;
}

void Routines::Resume(RoutineTask& task) {
  // The old wait is cleared first, because resuming destroys the awaiter that condition and
  // operation point into, and the next awaiter writes its own.
  task.wait = WaitKind::None;
  task.condition = nullptr;
  task.operation = nullptr;
  task.running = true;
  task.leaf.resume();
  task.running = false;
  if (task.root.done()) task.finished = true;
}

// A wait recorded in frame 10 is first ready in frame 11, so WaitSeconds(0) also takes a frame.
// Waits on routines and operations have no such test and may end within the same tick.
bool Routines::Ready(const RoutineTask& t) const {
  switch (t.wait) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return frame_ > t.waitFrame;
    case WaitKind::Seconds: return frame_ > t.waitFrame && time_ + kTimeEpsilon >= t.waitUntilTime;
    case WaitKind::Condition: return frame_ > t.waitFrame && (*t.condition)();
    case WaitKind::Routine: {
      RoutineTask* other = Find(t.awaitedTask);
      // A task no longer in the list has been released, which counts as ended.
      return !other || other->finished || other->stopped;
    }
    case WaitKind::Async: return !t.operation || t.operation->isDone();
  }
  return true;
}

void Routines::Tick(std::uint64_t frame, double time) {
  frame_ = frame;
  time_ = time;
  ticking_ = true;
  // Routines started during the tick are appended past this count; Start has already run their
  // first step.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.finished || t.stopped) continue;
    Component* host = t.hostRef.get();
    if (!host || host->IsDestroyPending() || !host->gameObject()->activeInHierarchy()) {
      // Permanent: reactivating the host doesn't bring the routine back.
      t.stopped = true;
      continue;
    }
    if (Ready(t)) Resume(t);
  }
  ticking_ = false;
  // Backwards, so that erasing an entry doesn't shift those still to be checked.
  for (size_t i = tasks_.size(); i-- > 0;)
    if (tasks_[i]->finished || tasks_[i]->stopped) Release(i);
}

// The record leaves tasks_ before its frames are destroyed, so destructors of routine locals that
// query or stop it by handle no longer find it.
void Routines::Release(size_t index) {
  std::unique_ptr<RoutineTask> task = std::move(tasks_[index]);
  tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
  task->root = Routine();  // destroys the coroutine frames, innermost last
  task->hostRef.Reset();
  spare_.push_back(std::move(task));
}

RoutineTask* Routines::Find(std::uint64_t id) const {
  if (id == 0) return nullptr;
  for (auto& t : tasks_)
    if (t->id == id) return t.get();
  return nullptr;
}

bool Routines::IsRunning(RoutineHandle handle) const {
  RoutineTask* t = Find(handle.id);
  return t && !t->finished && !t->stopped;
}

// A coroutine can't be destroyed while it executes, so a running task is only flagged and carries
// on to its next suspension. Start or Tick then releases it.
void Routines::Stop(RoutineHandle handle) {
  RoutineTask* t = Find(handle.id);
  if (!t) return;
  t->stopped = true;
  if (!t->running && !ticking_) {
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [t](auto& p) { return p.get() == t; });
    Release(static_cast<size_t>(it - tasks_.begin()));
  }
}

void Routines::StopAllOn(Component* host) {
  bool any = false;
  for (auto& t : tasks_)
    if (t->host == host && !t->stopped && !t->finished) {
      t->stopped = true;
      any = true;
    }
  if (!any || ticking_) return;
  for (size_t i = tasks_.size(); i-- > 0;)
    if (tasks_[i]->stopped && !tasks_[i]->running) Release(i);
}

// Also ends waiting tasks at once, except during a tick, when the final sweep does it.
void Routines::StopAll() {
  for (auto& t : tasks_) t->stopped = true;
  if (ticking_) return;
  for (size_t i = tasks_.size(); i-- > 0;)
    if (!tasks_[i]->running) Release(i);
}

}  // namespace platform
