#pragma once
// The run-wide timer and routine runner, found or created on first use.
#include <chrono>
#include <functional>
#include <mutex>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class VeltCoroutine : public platform::Component {
 public:
  using Seconds = std::chrono::duration<double>;

  static VeltCoroutine* Instance();

  void Awake() override;
  void OnDestroy() override;

  // Waits the span in game time, then calls back.
  platform::RoutineHandle Timer(Seconds time, std::function<void()> callback);
  void StopTimer(platform::RoutineHandle handle);
  platform::RoutineHandle Coroutine(platform::Routine routine);

 private:
  static platform::ObjectRef<VeltCoroutine> _instance;
  static std::mutex _lockObj;
};
