#pragma once
// Code attached to animator states. A controller's JSON names behaviours per state; each animator
// makes its own instance per state from the factory registered under that name, so fields such as a
// loop counter belong to one state of one animator.
//
//   class BodyAnimationBehaviour : public StateMachineBehaviour {
//     void OnStateEnter(Animator& a, const AnimatorStateInfo& info) override { ... }
//   };
//   StateMachineBehaviours::Register<BodyAnimationBehaviour>("BodyAnimationBehaviour");
//
// OnStateEnter runs in the frame the state is entered (at the start of a cross-fade into it),
// OnStateUpdate in every later frame while it plays (also while fading in or out), OnStateExit in the
// frame it is left (at the end of a cross-fade out of it).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::anim {

class Animator;

struct AnimatorStateInfo {
  std::string_view name;
  int stateIndex = -1;
  // Loops completed plus the fraction of the current one: 2.25 is a quarter into the third loop.
  float normalizedTime = 0;
  float length = 0;  // seconds of the state's clip at speed 1
  float speed = 1;
  bool loop = false;

  bool IsName(std::string_view n) const { return name == n; }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/) {}
};

class StateMachineBehaviours {
 public:
  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

  template <class T>
  static void Register(std::string_view name) {
    Register(name, [] { return std::make_unique<T>(); });
  }
  static void Register(std::string_view name, Factory factory);
  // A new instance, or nullptr when nothing is registered under the name.
  static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
};

}  // namespace platform::anim
