#pragma once
// Vibration feedback for the game's touches and events, silent while the user's vibration switch
// is off. Each entry point is one transient haptic, a train of short pulses (twenty a second) for a
// given time, or one continuous haptic for a given time.
//
//   HapticManager::Initialize(settingsManager);   // once, before anything can vibrate
//   HapticManager::LightImpact(2, false);          // pulses for 2 s
#include "platform/events/Event.h"
#include "platform/haptics/Haptics.h"
#include "platform/core/Routine.h"

class SettingsManager;

class HapticManager {
 public:
  using Kind = platform::haptics::HapticKind;

  // Follows the vibration switch of `settingsManager` from now on (a later call follows the new one).
  static void Initialize(SettingsManager* settingsManager);

  static void Selection();
  // duration 0: one pulse (whatever `continuous` says); continuous: one continuous haptic of that
  // length; else pulses for that long.
  static void LightImpact(float duration = 0, bool continuous = false);
  static void MediumImpact();
  static void HeavyImpact();
  static void Warning();
  // Intensity 0.3, sharpness 0.3; devices without continuous haptics play `fallback` instead. Not
  // gated by the vibration switch: the game reaches it only through the gated entry points.
  static void PlayContinuous(float duration, Kind fallback);

  static bool enabled() { return _enabled; }

  static constexpr float kContinuousIntensity = 0.3f;
  static constexpr float kContinuousSharpness = 0.3f;
  static constexpr float kPulsesPerSecond = 20;
  static constexpr float kPulseInterval = 0.05f;

 private:
  static void Play(Kind kind, float duration, bool continuous);
  static platform::Routine Pulses(Kind kind, float duration);

  static bool _enabled;
  static platform::Subscription _settingsSubscription;
};
