#pragma once
// A clip: keyframe tracks on bound properties and timed events, read from JSON
// (docs/animation-format.md). Clips are immutable once loaded and shared by every animator.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEvents.h"
#include "platform/json/JsonFwd.h"
#include "platform/core/Ease.h"

namespace platform::anim {

enum class TrackKind { Float, Bool, String };
enum class Interpolation { Linear, Smooth, Constant };

struct AnimationTrack {
  std::string binding;  // "path:Type.member", as written
  TrackKind kind = TrackKind::Float;
  Interpolation interpolation = Interpolation::Linear;
  // A controller shared by rigs that differ (a female and a male face) names parts some rigs lack:
  // an optional track whose child or component is missing is left out without a report.
  bool optional = false;
  AnimationCurve curve;                        // Float: Linear and Smooth
  std::vector<float> times;                    // every kind: key times, ascending
  std::vector<float> floatValues;              // Float with Constant
  std::vector<char> boolValues;                // Bool
  std::vector<std::string> stringValues;       // String

  float EvaluateFloat(float time) const;
  // The key in effect at `time` for step tracks: the last key at or before it (the first before any).
  size_t StepIndex(float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string function;
  AnimationEventArgs args;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // ascending by time
};

// Builds a clip from its JSON; problems are appended to `errors` (one line each) and the broken
// track or event is left out. Returns nullptr only when `json` is not an object.
std::shared_ptr<AnimationClip> ParseClip(const json::Json& json, std::string_view name, std::vector<std::string>& errors);

// A clip from the packaged resources ("Animations/Clips/Bounce"), cached; nullptr with one error
// line when missing or unreadable.
std::shared_ptr<const AnimationClip> LoadClip(std::string_view path);

}  // namespace platform::anim
