#include "audio/AudioManager.h"

#include <algorithm>

#include "data/SettingsManager.h"
#include "frame/LogManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"

namespace Game::Audio {

using platform::ObjectRef;
using platform::Tween;
using platform::Tweens;
using platform::audio::AudioClip;
using platform::audio::AudioMixer;
using platform::audio::AudioSource;

namespace {
constexpr float kOverlapDuckDecibels = 3;
}  // namespace

ObjectRef<AudioManager> AudioManager::instance;

void AudioManager::OnInject(SettingsManager* settingsManager, IRewardedAdEvents* adManager) {
  instance = this;
  platform::DontDestroyOnLoad(gameObject());
  MusicMaxVolume = 0;
  EffectsMaxVolume = 0;
  _settingsManager = settingsManager;
  _settingsSubscription.Reset();
  if (_settingsManager)
    _settingsSubscription = _settingsManager->OnSettingsChanged.Subscribe(
        [this](const Settings& settings) { OnSettingsChanged(settings); });
  SetAdManager(adManager);
}

void AudioManager::SetAdManager(IRewardedAdEvents* adManager) {
  _adManager = adManager;
  _rewardedStartedSubscription.Reset();
  _rewardedResultSubscription.Reset();
  if (!_adManager) return;
  _rewardedStartedSubscription = _adManager->SubscribeRewardedStarted([this] {
    MuteEffects(false);
    MuteMusic(false);
  });
  _rewardedResultSubscription = _adManager->SubscribeRewardedResult([this] {
    // Without a settings service the user has never switched anything off.
    OnSettingsChanged(_settingsManager ? _settingsManager->settings() : Settings{});
  });
}

void AudioManager::Initialize() { Initialized = true; }

void AudioManager::Start() { ApplyUserSettings(); }

void AudioManager::OnDestroy() {
  _settingsSubscription.Reset();
  _rewardedStartedSubscription.Reset();
  _rewardedResultSubscription.Reset();
  for (auto& item : _audioPool) item->FadeIn.Kill();
}

void AudioManager::ApplyUserSettings() {
  if (_settingsManager) OnSettingsChanged(_settingsManager->settings());
}

void AudioManager::OnSettingsChanged(const Settings& settings) {
  MuteEffects(settings.effects);
  MuteMusic(settings.music);
}

const SerializableAudioType* AudioManager::FindEntry(AudioType type) const {
  auto found = std::find_if(AllAudioTypes.begin(), AllAudioTypes.end(),
                            [type](const SerializableAudioType& entry) { return entry.AudioType == type; });
  return found == AllAudioTypes.end() ? nullptr : &*found;
}

void AudioManager::Play(AudioType type, bool loop, float fade, float pitch) {
  const SerializableAudioType* entry = FindEntry(type);
  if (!entry) return;
  if (entry->IsEpisode) {
    // A level reload asks again for the track that is playing: it goes on, it does not restart.
    if (IsPlaying(type)) return;
    StopEpisodeMusic(type);
  }
  const std::shared_ptr<AudioItem>& item = TakeFreeItem();
  AudioSource* source = item->AudioSource.get();
  source->SetOutputGroup(entry->MixerGroup.empty() ? Mixer : entry->MixerGroup);
  item->AudioType = entry->AudioType;
  item->IsEpisode = entry->IsEpisode;
  const float volume = entry->Volume * OverlapGain(*entry, loop, item.get());
  source->SetVolume(volume);
  source->SetLoop(loop);
  source->SetPitch(pitch);
  if (!entry->LoadFromResources) {
    source->SetClip(entry->AudioClip);
    StartPlayback(*item, volume, fade);
    return;
  }
  LoadAndStart(item, *entry, fade);
}

// Register, sparkle and new bag land together at an order's end: a one-shot effect that starts while
// others still sound gives way by kOverlapDuckDecibels for each (at most two), so the pile stays
// near one effect's loudness. Music and looped sounds neither duck nor count.
float AudioManager::OverlapGain(const SerializableAudioType& entry, bool loop, const AudioItem* taken) const {
  if (entry.IsEpisode || loop) return 1;
  const auto sounding = std::count_if(_audioPool.begin(), _audioPool.end(), [taken](const std::shared_ptr<AudioItem>& item) {
    return item.get() != taken && item->IsActive() && !item->IsEpisode && item->AudioSource && !item->AudioSource->loop();
  });
  const float duck = static_cast<float>(std::min<std::ptrdiff_t>(sounding, 2)) * kOverlapDuckDecibels;
  return platform::audio::DecibelsToGain(-duck);
}

const std::shared_ptr<AudioItem>& AudioManager::TakeFreeItem() {
  auto free = std::find_if(_audioPool.begin(), _audioPool.end(),
                           [](const std::shared_ptr<AudioItem>& item) { return !item->IsActive(); });
  if (free == _audioPool.end()) {
    _audioPool.push_back(std::make_shared<AudioItem>());
    free = std::prev(_audioPool.end());
  }
  AudioItem& item = **free;
  ++item.Use;
  item.FadeIn.Kill();
  item.IsLoading = false;
  // Players live on this object and are never removed; one destroyed from outside is replaced.
  if (!item.AudioSource) item.AudioSource = gameObject()->AddComponent<AudioSource>();
  return *free;
}

void AudioManager::LoadAndStart(const std::shared_ptr<AudioItem>& item, const SerializableAudioType& entry,
                                float fade) {
  platform::SceneManager::SetBackgroundLoadingPriority(platform::ThreadPriority::Low);
  ++*_pendingLoads;
  item->IsLoading = true;
  // The previous sound's clip is not needed any more; the player gets the new one when it arrives.
  item->AudioSource->SetClip(nullptr);
  // The pool's items live as long as the manager, so the manager's reference guards the item too.
  AudioItem* player = item.get();
  const std::uint64_t use = item->Use;
  const float volume = entry.Volume;
  ObjectRef<AudioManager> self(this);
  // The count outlives the manager: the last load to end restores the loading priority either way.
  std::shared_ptr<int> pending = _pendingLoads;
  platform::audio::LoadClipAsync(entry.ResourcesPath)
      ->OnCompleted([player, use, volume, fade, self, pending](std::shared_ptr<const AudioClip> clip) {
        if (--*pending == 0) platform::SceneManager::SetBackgroundLoadingPriority(platform::ThreadPriority::Normal);
        AudioManager* manager = self.get();
        // Gone, stopped or taken for another sound while the clip was on its way: the start is dropped.
        if (!manager || player->Use != use) return;
        AudioItem* item = player;
        item->IsLoading = false;
        if (!item->AudioSource) return;
        item->AudioSource->SetClip(clip);
        if (!clip) return;  // the loader has said why; the sound plays nothing
        LogManager::Log(manager, "audio loaded " + clip->name);
        manager->StartPlayback(*item, volume, fade);
      });
}

void AudioManager::StartPlayback(AudioItem& item, float volume, float fade) {
  AudioSource* source = item.AudioSource.get();
  if (!source || !source->clip()) return;
  source->Play();
  if (fade <= 0) return;
  source->SetVolume(0);
  item.FadeIn = Tweens::To(source, [] { return 0.0f; }, [source](float value) { source->SetVolume(value); }, volume,
                           fade);
}

void AudioManager::Halt(AudioItem& item) {
  ++item.Use;
  item.FadeIn.Kill();
  item.IsLoading = false;
  if (item.AudioSource) item.AudioSource->Stop();
}

void AudioManager::Stop(AudioType type, float fade, std::function<void()> callback) {
  std::vector<std::shared_ptr<AudioItem>> items;
  for (const auto& item : _audioPool)
    if (item->AudioType == type && item->IsActive()) items.push_back(item);
  Tween sequence = Tweens::Sequence(this);
  for (const auto& item : items) {
    // A sound still waiting for its clip has nothing to fade: its start is dropped at once.
    if (fade > 0 && !item->IsLoading) {
      StopAfterFade(item, fade, sequence);
    } else {
      Halt(*item);
    }
  }
  if (callback) {
    sequence.OnComplete(std::move(callback));
  } else if (fade <= 0 || items.empty()) {
    sequence.Kill();
  }
}

void AudioManager::StopAfterFade(const std::shared_ptr<AudioItem>& item, float fade, Tween& sequence) {
  item->FadeIn.Kill();
  AudioSource* source = item->AudioSource.get();
  // The fade belongs to the player it fades; the item lives as long as the manager, which outlives
  // its players' tweens (the sequence is the manager's).
  AudioItem* player = item.get();
  const std::uint64_t use = item->Use;
  // If the player is taken for another sound before the fade ends (the episode music switching at
  // once, say), the fade must not touch the new sound.
  auto stillOurs = [player, use] { return player->Use == use; };
  Tween fadeOut = Tweens::To(
      source, [source] { return source->volume(); },
      [source, stillOurs](float value) {
        if (stillOurs()) source->SetVolume(value);
      },
      0.0f, fade);
  fadeOut.OnComplete([source, stillOurs] {
    if (stillOurs()) source->Stop();
  });
  sequence.Insert(0, fadeOut);
}

void AudioManager::StopEpisodeMusic(AudioType except) {
  for (const auto& item : _audioPool) {
    if (!item->IsActive() || !item->IsEpisode || item->AudioType == except) continue;
    Halt(*item);
    item->AudioSource->SetClip(nullptr);
  }
  platform::SceneManager::ReleaseUnusedAssets();
}

bool AudioManager::IsPlaying(AudioType type) const {
  return std::any_of(_audioPool.begin(), _audioPool.end(), [type](const std::shared_ptr<AudioItem>& item) {
    return item->AudioType == type && item->IsActive();
  });
}

void AudioManager::MuteMusic(bool enable) {
  AudioMixer::Default().SetFloat("music_volume",
                                 enable ? static_cast<float>(MusicMaxVolume) : platform::audio::kSilenceDecibels);
}

void AudioManager::MuteEffects(bool enable) {
  AudioMixer::Default().SetFloat("effects_volume",
                                 enable ? static_cast<float>(EffectsMaxVolume) : platform::audio::kSilenceDecibels);
}

void AudioManager::MuteAllSounds() { AudioMixer::Default().SetFloat("MasterVol", platform::audio::kSilenceDecibels); }

void AudioManager::ActivateAllSounds() { AudioMixer::Default().SetFloat("MasterVol", 0); }

}  // namespace Game::Audio
