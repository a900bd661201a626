#pragma once
// The animation controller component: plays an AnimatorController on its object.
//
//   auto* animator = object->AddComponent<anim::Animator>(anim::LoadController("Animations/Pulse"));
//   animator->SetTrigger("Happy");
//   if (animator->GetCurrentStateInfo().IsName("Idle")) ...
//
// Every active animator is stepped once per frame in the engine's animation phase, in this order:
//   1. transitions: any-state transitions first, then (unless a cross-fade is running) the current
//      state's, each list in order; the first whose conditions and exit time hold fires, and the
//      triggers in its conditions are consumed;
//   2. time: the playing states advance by deltaTime x animator speed x state speed;
//   3. clips: sampled onto the bound properties, cross-faded while a transition runs;
//   4. events: those whose time was passed this frame (also across a loop's wrap);
//   5. behaviours: exit, enter, then update of the playing states.
// Disabling the animator, or deactivating its object, ends the run: when it is enabled again it
// starts afresh in the default state with the default parameters, as does a removed animator added
// again. No allocation happens per frame once an animator has bound its clips.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/PropertyBindings.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Component.h"
#include "platform/base/Object.h"

namespace platform::anim {

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  // Replaces the controller and starts afresh.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Parameters by name. An unknown name or a parameter of another type is reported once per name
  // and otherwise ignored; getters then answer 0 / false.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at once (no cross-fade): the playing states exit, this one enters at the next
  // step. An unknown state is reported and ignored.
  void Play(std::string_view state, float normalizedTime = 0);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  // Unscaled: the animator ignores the time scale (paused games still animate it).
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
  bool unscaledTime() const { return unscaledTime_; }

  AnimatorStateInfo GetCurrentStateInfo() const;
  // The state being faded in, while IsInTransition(); else an info with stateIndex -1.
  AnimatorStateInfo GetNextStateInfo() const;
  bool IsInTransition() const { return inTransition_; }

  // The first behaviour of type T on any state of this animator.
  template <class T>
  T* GetBehaviour() const;

  // One step of `dt` seconds; the engine calls it each frame. Public for tools and benchmarks.
  // Does nothing while the animator is disabled or its object inactive.
  void Step(float dt);
  // Looks the clips' bound properties up again (after the hierarchy under the animator changed).
  void Rebind() { bound_ = false; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct AnimatorSystem;

  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Playing {
    int state = -1;
    double time = 0;      // seconds into the state at speed 1, not wrapped
    double prevTime = 0;  // the same before the last advance
    bool fresh = true;    // events at the start time are still due
    bool enterDelivered = false;
    std::uint64_t enteredStep = 0;
  };
  struct PendingCall {
    AnimatorStateInfo info;
    bool enter = false;
  };
  struct BoundGroup {
    ObjectRef<Component> target;
    const AnimatableProperty* property = nullptr;
    std::uint64_t stamp = 0;
    std::uint8_t maskA = 0, maskB = 0;
    FloatValues a, b;
    bool boolA = false, boolB = false;
    const std::string* stringA = nullptr;
    const std::string* stringB = nullptr;
    int lastBool = -1;
    std::string lastString;
    bool hasLastString = false;
  };
  struct BoundTrack {
    int group = -1;
    int channel = 0;
  };

  void Reset();
  void Bind();
  BoundTrack BindTrack(const AnimationTrack& track);
  void EnterDefaultState();
  int ParameterIndex(std::string_view name, ParameterType type, bool forWrite) const;
  void ReportOnce(std::string_view name, std::string_view problem) const;

  void EvaluateTransitions();
  bool TransitionHolds(const StateTransition& t, const Playing& source) const;
  bool ExitTimeReached(const StateTransition& t, const Playing& source) const;
  bool ConditionHolds(const TransitionCondition& c) const;
  void Fire(const StateTransition& t);
  void Advance(float dt);
  void Sample();
  void SampleInto(const Playing& slot, bool sideB);
  void Apply(BoundGroup& group, float weight);
  bool FireEvents(Playing& slot);
  void RunBehaviours();

  Playing StartState(int state, float normalizedTime) const;
  double StateLength(int state) const;
  float StateSpeed(int state) const;
  double ClipTime(const Playing& slot) const;
  AnimatorStateInfo InfoOf(const Playing& slot) const;
  void QueueEnter(const Playing& slot) { pending_.push_back({InfoOf(slot), true}); }
  void QueueExit(const Playing& slot) { pending_.push_back({InfoOf(slot), false}); }
  bool StillRunning(std::uint64_t controllerGeneration, std::uint64_t playGeneration) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ParameterValue> parameters_;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
  Playing current_;
  Playing next_;
  bool inTransition_ = false;
  float transitionElapsed_ = 0;
  float transitionDuration_ = 0;
  float speed_ = 1;
  bool unscaledTime_ = false;
  bool started_ = false;
  bool bound_ = false;
  bool restartPending_ = false;
  bool registered_ = false;
  std::uint64_t stepCount_ = 0;
  std::uint64_t controllerGeneration_ = 0;
  std::uint64_t playGeneration_ = 0;
  std::uint64_t sampleStamp_ = 0;
  std::vector<PendingCall> pending_;
  std::vector<BoundGroup> groups_;
  std::vector<std::vector<BoundTrack>> stateTracks_;
  std::vector<int> touched_;
  mutable std::vector<std::string> reportedNames_;
};

template <class T>
T* Animator::GetBehaviour() const {
  for (const auto& list : behaviours_)
    for (const auto& b : list)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

}  // namespace platform::anim
