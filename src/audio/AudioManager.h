#pragma once
// Plays every sound of the game: the looping music of the current episode and short effects. It
// keeps a growing pool of players on its own object, fades sounds in and out, loads the episode
// music in the background, keeps one episode track alive at a time, and mutes music and effects
// through the mixer by the user's settings (both silent while a rewarded advertisement plays).
//
//   if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(AudioType::ChooseItem);
//
// The object lives for the whole run: it keeps itself across scene loads once injected.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioItem.h"
#include "audio/AudioType.h"
#include "audio/RewardedAdEvents.h"
#include "audio/SerializableAudioType.h"
#include "platform/core/Component.h"
#include "platform/base/Object.h"
#include "platform/events/Event.h"

class SettingsManager;
class Settings;

namespace Game::Audio {

class AudioManager : public platform::Component {
 public:
  // Set when the manager is injected; empty once it is gone.
  static platform::ObjectRef<AudioManager> instance;

  // The authored sounds; the first entry of a type is the one played.
  std::vector<SerializableAudioType> AllAudioTypes;
  // Groups of the default mixer: the one a sound without its own group goes to, and the two whose
  // volumes the settings switch ("effects_volume", "music_volume"; "MasterVol" sits on Mixer).
  std::string Mixer = "Master";
  std::string EffectsMixer = "Effects";
  std::string BackgroundMixer = "Music";

  // Mixer levels in decibels of music and effects when they are on.
  int MusicMaxVolume = 0;
  int EffectsMaxVolume = 0;
  bool Initialized = false;

  // `adManager` may be absent (no ad service in this run): the sounds then never yield to ads.
  void OnInject(SettingsManager* settingsManager, IRewardedAdEvents* adManager);
  void SetAdManager(IRewardedAdEvents* adManager);
  void Initialize();

  void Play(AudioType type, bool loop = false, float fade = 0, float pitch = 1);
  // Stops the sound's players, fading them out over `fade` seconds; `callback` runs after the longest
  // fade (or at the next tween update when nothing fades), also when nothing was playing.
  void Stop(AudioType type, float fade = 0, std::function<void()> callback = {});
  void StopEpisodeMusic(AudioType except);
  bool IsPlaying(AudioType type) const;

  // `enable` means the sound is on.
  void MuteMusic(bool enable);
  void MuteEffects(bool enable);
  void MuteAllSounds();
  void ActivateAllSounds();
  // The settings hook: effects, then music, as the switches say.
  void OnSettingsChanged(const Settings& settings);

  // The pool, in creation order (tests and the debug panel look at it).
  const std::vector<std::shared_ptr<AudioItem>>& pool() const { return _audioPool; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ApplyUserSettings();
  const SerializableAudioType* FindEntry(AudioType type) const;
  float OverlapGain(const SerializableAudioType& entry, bool loop, const AudioItem* taken) const;
  const std::shared_ptr<AudioItem>& TakeFreeItem();
  void LoadAndStart(const std::shared_ptr<AudioItem>& item, const SerializableAudioType& entry, float fade);
  void StartPlayback(AudioItem& item, float volume, float fade);
  // The item stops at once: its player stops, a fade-in or a pending clip load is dropped.
  void Halt(AudioItem& item);
  void StopAfterFade(const std::shared_ptr<AudioItem>& item, float fade, platform::Tween& sequence);

  std::vector<std::shared_ptr<AudioItem>> _audioPool;
  SettingsManager* _settingsManager = nullptr;
  IRewardedAdEvents* _adManager = nullptr;
  platform::Subscription _settingsSubscription;
  platform::Subscription _rewardedStartedSubscription;
  platform::Subscription _rewardedResultSubscription;
  // Clip loads still running; the background priority goes back to normal when the last one ends,
  // even if this manager has gone meanwhile.
  std::shared_ptr<int> _pendingLoads = std::make_shared<int>(0);
};

}  // namespace Game::Audio
