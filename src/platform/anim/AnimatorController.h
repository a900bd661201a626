#pragma once
// An animation controller asset: parameters, states with clips, transitions with conditions and
// exit times, and transitions from any state. Read from JSON (docs/animation-format.md); immutable
// once loaded and shared by every animator that plays it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/json/JsonFwd.h"

namespace platform::anim {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct StateTransition {
  int destination = -1;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;     // normalised time of the source state
  float duration = 0;     // seconds of cross-fade
  float offset = 0;       // normalised time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
  int speedParameter = -1;  // a float parameter that multiplies the speed, or -1
  std::vector<std::string> behaviours;
  std::vector<StateTransition> transitions;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<StateTransition> anyStateTransitions;
  int defaultState = 0;

  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;
};

// Resolves a state's "clip" text that is not one of the controller's own inline clips.
using ClipSource = std::function<std::shared_ptr<const AnimationClip>(std::string_view path)>;

// Builds a controller from its JSON. Problems go to `errors`, one line each, and leave out what they
// concern (a transition to an unknown state, a condition on an unknown parameter). Returns nullptr
// when the JSON is not an object or names no state.
std::shared_ptr<AnimatorController> ParseController(const json::Json& json, std::string_view name,
                                                    const ClipSource& clips, std::vector<std::string>& errors);

// A controller from the packaged resources ("Animations/Pulse"), cached; clips it names by path
// load through LoadClip. nullptr with an error line when missing or unusable.
std::shared_ptr<const AnimatorController> LoadController(std::string_view path);

}  // namespace platform::anim
