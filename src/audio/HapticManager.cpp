/*
 * Keeps one run-wide copy of the vibration switch and sends the named haptics through Play, which
 * checks it and picks a single haptic, a continuous one or a pulse train.
 */
#include "audio/HapticManager.h"

#include "data/SettingsManager.h"
#include "frame/VeltCoroutine.h"

using platform::haptics::Haptics;

bool HapticManager::_enabled = false;
platform::Subscription HapticManager::_settingsSubscription;

// The old subscription goes first, so a replaced settings manager can no longer change the switch.
// A null manager leaves vibration off.
void HapticManager::Initialize(SettingsManager* settingsManager) {
  _settingsSubscription.Reset();
  if (!settingsManager) {
    _enabled = false;
    return;
  }
  _enabled = settingsManager->settings().vibration;
  _settingsSubscription =
      settingsManager->OnSettingsChanged.Subscribe([](const Settings& settings) { _enabled = settings.vibration; });
}

void HapticManager::Selection() { Play(Kind::Selection, 0, false); }

void HapticManager::LightImpact(float duration, bool continuous) { Play(Kind::LightImpact, duration, continuous); }

void HapticManager::MediumImpact() { Play(Kind::MediumImpact, 0, false); }

void HapticManager::HeavyImpact() { Play(Kind::HeavyImpact, 0, false); }

void HapticManager::Warning() { Play(Kind::Warning, 0, false); }

void HapticManager::PlayContinuous(float duration, Kind fallback) {
  Haptics::PlayContinuous(kContinuousIntensity, kContinuousSharpness, duration, fallback);
}

void HapticManager::Play(Kind kind, float duration, bool continuous) {
  if (!_enabled) return;
  // Zero is tested before `continuous`, so it wins over that flag. A train needs the coroutine
  // host; without one nothing plays.
  if (duration == 0) {
    Haptics::Play(kind);
  } else if (continuous) {
    PlayContinuous(duration, kind);
  } else if (VeltCoroutine* host = VeltCoroutine::Instance()) {
    // The run-wide host: the train goes on across scene loads.
    host->Coroutine(Pulses(kind, duration));
  }
}

// A duration of 2 gives 2 * 20 = 40 pulses, 0.05 s apart; 0.01 gives 0.2, still one pulse; a
// negative one gives none.
platform::Routine HapticManager::Pulses(Kind kind, float duration) {
  // The switch is read when the train is asked for, not between its pulses.
  for (int i = 0; static_cast<float>(i) < duration * kPulsesPerSecond; ++i) {
    Haptics::Play(kind);
    co_await platform::WaitSeconds(kPulseInterval);
  }
}
