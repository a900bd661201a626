/*
 * Gives the run one component to host timers and other routines. Timer wraps the callback in a
 * Util routine, and destroying the component stops whatever is still running on it.
 */
#include "frame/VeltCoroutine.h"

#include "frame/Util.h"

platform::ObjectRef<VeltCoroutine> VeltCoroutine::_instance;
std::mutex VeltCoroutine::_lockObj;

VeltCoroutine* VeltCoroutine::Instance() {
  // The lock covers both the test and the creation, so two callers cannot each make a runner.
  std::lock_guard lock(_lockObj);
  if (!_instance) {
    VeltCoroutine* found = platform::FindObjectOfType<VeltCoroutine>();
    if (!found) found = platform::GameObject::Create("VeltCoroutine")->AddComponent<VeltCoroutine>();
    _instance = found;
  }
  return _instance.get();
}

void VeltCoroutine::Awake() { platform::DontDestroyOnLoad(gameObject()); }

void VeltCoroutine::OnDestroy() { StopAllRoutines(); }

platform::RoutineHandle VeltCoroutine::Timer(Seconds time, std::function<void()> callback) {
  return StartRoutine(Util::DelayedExecutionCoroutine(static_cast<float>(time.count()), std::move(callback)));
}

void VeltCoroutine::StopTimer(platform::RoutineHandle handle) {
  // An empty handle is ignored, so callers need not check whether a timer was started.
  if (handle) StopRoutine(handle);
}

platform::RoutineHandle VeltCoroutine::Coroutine(platform::Routine routine) { return StartRoutine(std::move(routine)); }
