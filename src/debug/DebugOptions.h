#pragma once
// The options a tester changes in the debug options panel: the money, a level or an episode to jump
// to, the haptics to try, wiping the stored data, and the ad-mediation SDK's own test screen. The
// panel calls these; nothing else in the game does. Services are looked up when an option is used.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/haptics/Haptics.h"

namespace platform::debugpanel {
class OptionsRegistry;
}

class DebugOptions {
 public:
  enum class Episode : std::int32_t { Chinese = 0, Drinks = 1, FastFood = 2, IceCream = 3, SeaFood = 4, SoftDrink = 5 };
  static const char* EpisodeName(Episode episode);

  static DebugOptions& Current();

  // Raised by OnPropertyChanged(name); the game's options never raise it themselves.
  std::function<void(DebugOptions&, const std::string&)> PropertyChanged;
  void OnPropertyChanged(const std::string& name);

  // "Utilities"
  void ClearStoredData();
  // "Game"
  float MoneyAmount() const;
  void SetMoneyAmount(float value);
  // "Level": read from the game once, then remembered.
  int Level();
  void SetLevel(int level) { _level = level; }
  void LoadLevel();
  // "Episode"
  Episode episode() const { return _episode; }
  void SetEpisode(Episode episode) { _episode = episode; }
  void LoadEpisode();
  // "Haptic"
  platform::haptics::HapticKind hapticType() const { return _hapticType; }
  void SetHapticType(platform::haptics::HapticKind type) { _hapticType = type; }
  float intensity() const { return _intensity; }
  void SetIntensity(float value) { _intensity = value; }
  float sharpness() const { return _sharpness; }
  void SetSharpness(float value) { _sharpness = value; }
  void PlayHaptic();
  void PlayTransient();
  void PlayRepeating();
  void PlayContinuous();
  // "Mediation", shown as "Show Mediation"
  void Mediation();

  // Lists the options above in the panel's registry, by category, in this order.
  void Register(platform::debugpanel::OptionsRegistry& registry);

  // Tests only: the state of a new run.
  void ResetForTests();

 private:
  void RestartGameScene();

  int _level = -1;
  Episode _episode = Episode::Chinese;
  platform::haptics::HapticKind _hapticType = platform::haptics::HapticKind::Selection;
  float _intensity = 0;
  float _sharpness = 0;
};
