/*
 * Tests the audio manager against a silent backend, stepping frames of 0.1 seconds by hand. A test
 * builds a manager from the packaged sound list or a short one of its own, injects settings and ad
 * events, then calls Play or Stop and inspects the pool of players. Effects carry their clip and
 * start at once, while episode music loads in the background and starts on a later frame, so music
 * tests call FinishLoads() before they expect sound. Mixer volumes, read in decibels, show what
 * settings, ads and muting do.
 */
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/AudioManager.h"
#include "audio/AudioManagerPrefab.h"
#include "platform/core/Engine.h"

using namespace platform;
using Game::Audio::AudioItem;
using Game::Audio::AudioManager;
using Game::Audio::AudioType;
using Game::Audio::SerializableAudioType;

namespace {

// The two events of an ad service, as the ads code raises them.
struct FakeAdService {
  Event<const std::string&> OnRewardedStarted;
  Event<const std::string&, int> OnRewardedResult;
};

// Sets a name and a length but no samples; the length is what decides when a one-shot ends.
std::shared_ptr<const audio::AudioClip> ClipOf(float seconds, const char* name) {
  auto clip = std::make_shared<audio::AudioClip>();
  clip->name = name;
  clip->length = seconds;
  return clip;
}

// The entry holds its clip, so Play can start it in the same call without loading anything.
SerializableAudioType Effect(AudioType type, float seconds, float volume = 1) {
  SerializableAudioType entry;
  entry.AudioType = type;
  entry.AudioClip = ClipOf(seconds, "effect");
  entry.Volume = volume;
  entry.MixerGroup = "Effects";
  return entry;
}

// The opposite of Effect: the entry has a path and no clip, so the clip must be loaded when the
// track is played.
SerializableAudioType Track(AudioType type, std::string path, float volume = 0.7f) {
  SerializableAudioType entry;
  entry.AudioType = type;
  entry.ResourcesPath = std::move(path);
  entry.IsEpisode = true;
  entry.LoadFromResources = true;
  entry.Volume = volume;
  entry.MixerGroup = "Music";
  return entry;
}

class AudioManagerTest : public audiotest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // An empty scene, there so that a test can load another scene and see what survives.
    SceneManager::Register("AudioTestNext", [](Scene&) {});
  }

  // The manager as the development wiring makes it: the real sound list unless told otherwise,
  // injected directly, and run for one frame.
  void MakeManager() {
    manager = Game::Audio::BuildAudioManager()->GetComponent<AudioManager>();
    // Injection comes before the first frame, so settings and ad events are already known when
    // that frame runs.
    manager->OnInject(settings.get(), &adEvents);
    Step();
  }
  // The volume the packaged list gives a sound.
  float ListedVolume(AudioType type) const {
    // Takes the first entry of the type. A missing one marks the test as failed but does not stop
    // it, and 0 is returned.
    for (const SerializableAudioType& entry : manager->AllAudioTypes)
      if (entry.AudioType == type) return entry.Volume;
    ADD_FAILURE() << "not listed";
    return 0;
  }
  void MakeManagerWith(std::vector<SerializableAudioType> list) {
    manager = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    // The list is filled in before injection and the first frame, so the manager does not run a
    // frame without it.
    manager->AllAudioTypes = std::move(list);
    manager->OnInject(settings.get(), &adEvents);
    Step();
  }

  // Lets every clip load finish and hands the results over on the next frame.
  void FinishLoads() {
    audio::WaitForClipDecoding();
    Step();
  }

  // Ended or stopped players stay in the pool with their last sound type, so the type alone is not
  // enough. The returned pointers are borrowed from the pool.
  std::vector<const AudioItem*> Active(AudioType type) const {
    std::vector<const AudioItem*> items;
    for (const auto& item : manager->pool())
      if (item->AudioType == type && item->IsActive()) items.push_back(item.get());
    return items;
  }
  // A count other than one fails the test without ending it. The result is null when nothing is
  // active, so a caller that must not crash asserts on it first.
  const AudioItem* TheActive(AudioType type) const {
    auto items = Active(type);
    EXPECT_EQ(items.size(), 1u) << Game::Audio::AudioTypeName(type);
    return items.empty() ? nullptr : items.front();
  }

  // Declared before adEvents, which keeps its address.
  FakeAdService adService;
  Game::Audio::RewardedAdEventsOf<FakeAdService> adEvents{&adService};
  // Not owned here: the component belongs to its game object.
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EverySoundOfTheTableHasAnEntryAndPlaysARealClip) {
  Game::Audio::RegisterAudioManagerPrefab();
  GameObject* object = Prefabs::Instantiate(Game::Audio::kAudioManagerPrefabPath, nullptr, false);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "AudioManager");
  manager = object->GetComponent<AudioManager>();
  ASSERT_NE(manager, nullptr);
  manager->OnInject(settings.get(), &adEvents);
  Step();

  // Insertion reports false for a value already present, which is how a repeated guid shows up.
  std::set<std::string> guids;
  for (AudioType type : Game::Audio::AllSounds()) {
    const std::string name(Game::Audio::AudioTypeName(type));
    SCOPED_TRACE(name);
    const SerializableAudioType* entry = nullptr;
    for (const auto& e : manager->AllAudioTypes)
      if (e.AudioType == type) {
        entry = &e;
        break;
      }
    ASSERT_NE(entry, nullptr);
    // The name prefix decides what the rest of the loop expects: whether the entry loads by path,
    // its mixer group, its fade and its shortest clip length.
    const bool music = name.starts_with("Episode_");
    EXPECT_EQ(entry->IsEpisode, music);
    // Music is never held; effects always are.
    EXPECT_EQ(entry->LoadFromResources, music);
    EXPECT_EQ(entry->MixerGroup, music ? "Music" : "Effects");
    EXPECT_GT(entry->Volume, 0);
    EXPECT_LE(entry->Volume, 1);
    EXPECT_TRUE(guids.insert(entry->Guid).second) << "guid repeated";
    if (music) {
      EXPECT_EQ(entry->ResourcesPath, "Audio/Music/" + name);
    } else {
      ASSERT_NE(entry->AudioClip, nullptr);
      EXPECT_EQ(entry->AudioClip->name, name);
      EXPECT_GT(entry->AudioClip->length, 0);
    }

    const bool loop = music || type == AudioType::TimeProgress;
    // The arguments after the type are loop, fade-in seconds and pitch. Music gets a one-second
    // fade and needs its load finished before a clip can be checked.
    manager->Play(type, loop, music ? 1.0f : 0.0f, 1);
    if (music) FinishLoads();
    const AudioItem* item = TheActive(type);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->AudioSource->clip(), nullptr);
    EXPECT_TRUE(item->AudioSource->isPlaying());
    EXPECT_GT(item->AudioSource->clip()->length, music ? 20.0f : 0.05f);
    EXPECT_EQ(item->AudioSource->outputGroup(), music ? "Music" : "Effects");
  }
  // Each track stopped the one before: one episode track at a time.
  int episodeTracks = 0;
  for (const auto& item : manager->pool()) episodeTracks += item->IsEpisode && item->IsActive();
  EXPECT_EQ(episodeTracks, 1);
}

TEST_F(AudioManagerTest, InjectionMakesTheRunWideManagerThatOutlivesSceneLoads) {
  MakeManager();
  EXPECT_EQ(AudioManager::instance.get(), manager);
  EXPECT_EQ(manager->MusicMaxVolume, 0);
  EXPECT_EQ(manager->EffectsMaxVolume, 0);
  EXPECT_FALSE(manager->Initialized);
  // The instance is set by injection alone, while the Initialized flag waits for this separate
  // call.
  manager->Initialize();
  EXPECT_TRUE(manager->Initialized);

  // The reference can tell after the scene load whether the object still exists, which the raw
  // pointer cannot.
  ObjectRef<AudioManager> ref(manager);
  SceneManager::LoadSceneNow("AudioTestNext");
  Step();
  EXPECT_TRUE(ref);
  EXPECT_EQ(AudioManager::instance.get(), manager);
}

TEST_F(AudioManagerTest, TheContainerInjectsTheSettingsAndTheAdEventsOrNoAdService) {
  struct Case {
    const char* name;
    bool adService;
  };
  for (const Case& c : {Case{"with the ad service", true}, Case{"before ads exist", false}}) {
    SCOPED_TRACE(c.name);
    di::Container container;
    container.BindInstance(settings.get());
    if (c.adService) {
      container.BindSingle<Game::Audio::IRewardedAdEvents>([this](di::Container&) {
        return std::make_unique<Game::Audio::RewardedAdEventsOf<FakeAdService>>(&adService);
      });
    } else {
      // The interface is bound even without ads, but to null, so injection still finds a binding
      // and the manager must cope with a null service.
      container.BindInstance<Game::Audio::IRewardedAdEvents>(nullptr);
    }
    container.FinishInstall();
    auto* injected = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    container.Inject(injected);
    EXPECT_EQ(AudioManager::instance.get(), injected);
    Step();
    adService.OnRewardedStarted.Invoke("unit");
    // Tells the two cases apart: with ads the start event silences music at -80 dB, without them
    // nothing listens and it stays at 0.
    EXPECT_EQ(Decibels("music_volume"), c.adService ? -80 : 0);
    adService.OnRewardedResult.Invoke("unit", 1);
    // Shows that the settings were injected too, with or without ads.
    settings->MusicSettingChanged(false);
    EXPECT_EQ(Decibels("music_volume"), -80);
    // The settings object is shared by both cases, so music is switched on again for the next one.
    settings->MusicSettingChanged(true);
    // The manager is destroyed, and a frame run to carry that out, while the container that
    // supplied its ad events is still alive.
    Destroy(injected->gameObject());
    Step();
  }
}

TEST_F(AudioManagerTest, QuickPlaysOfOneEffectUseSeveralPlayersAndThePoolGrowsOnlyToThePeak) {
  // At 0.1 seconds a frame, the 0.14 second clip still sounds after one step, so the second Play
  // cannot reuse its player.
  MakeManagerWith({Effect(AudioType::ChooseItem, 0.14f), Effect(AudioType::CommonButton, 0.08f)});
  manager->Play(AudioType::ChooseItem);
  Step();
  manager->Play(AudioType::ChooseItem);
  EXPECT_EQ(Active(AudioType::ChooseItem).size(), 2u);
  EXPECT_EQ(manager->pool().size(), 2u);

  Step(3);  // both have ended
  EXPECT_FALSE(manager->IsPlaying(AudioType::ChooseItem));
  manager->Play(AudioType::ChooseItem);
  manager->Play(AudioType::CommonButton);
  EXPECT_EQ(manager->pool().size(), 2u) << "free players are taken again";

  // Both players are busy here, one with each effect, so a third is added.
  manager->Play(AudioType::ChooseItem);
  EXPECT_EQ(manager->pool().size(), 3u);
  EXPECT_EQ(Active(AudioType::ChooseItem).size(), 2u);
}

TEST_F(AudioManagerTest, AnEffectThatStartsOverOthersGivesWayButTheTickAndTheMusicDoNot) {
  // Clips of 2 seconds overlap for the whole test, as no frame passes between the Play calls. The
  // tick is started first to show that it neither lowers the others nor is lowered by them.
  MakeManagerWith({Effect(AudioType::ItemPutInLast, 2.0f, 0.8f), Effect(AudioType::LevelProgressStar, 2.0f, 0.6f),
                   Effect(AudioType::NewPaperBag, 2.0f, 0.5f), Effect(AudioType::ChooseItem, 2.0f, 0.4f),
                   Effect(AudioType::TimeProgress, 1.0f, 0.3f)});
  manager->Play(AudioType::TimeProgress, true);
  manager->Play(AudioType::ItemPutInLast);
  manager->Play(AudioType::LevelProgressStar);
  manager->Play(AudioType::NewPaperBag);
  manager->Play(AudioType::ChooseItem);
  // Three decibels down is a factor of about 0.708. With one effect already sounding, 0.6 becomes
  // about 0.425; with two, 0.5 becomes about 0.251. The last effect starts over three, but is
  // lowered by two steps only, from 0.4 to about 0.2.
  const float step = std::pow(10.0f, -3.0f / 20.0f);
  EXPECT_FLOAT_EQ(TheActive(AudioType::TimeProgress)->AudioSource->volume(), 0.3f) << "the looped tick is not ducked";
  EXPECT_FLOAT_EQ(TheActive(AudioType::ItemPutInLast)->AudioSource->volume(), 0.8f) << "the tick does not count";
  EXPECT_FLOAT_EQ(TheActive(AudioType::LevelProgressStar)->AudioSource->volume(), 0.6f * step);
  EXPECT_FLOAT_EQ(TheActive(AudioType::NewPaperBag)->AudioSource->volume(), 0.5f * step * step);
  EXPECT_FLOAT_EQ(TheActive(AudioType::ChooseItem)->AudioSource->volume(), 0.4f * step * step) << "at most two steps";
  Step(30);  // all one-shots have ended
  manager->Play(AudioType::ChooseItem);
  EXPECT_FLOAT_EQ(TheActive(AudioType::ChooseItem)->AudioSource->volume(), 0.4f) << "alone again, at full volume";
}

TEST_F(AudioManagerTest, PlayOptionsReachThePlayer) {
  MakeManagerWith({Effect(AudioType::TimeProgress, 1.0f, 0.6f)});
  manager->Play(AudioType::TimeProgress, true, 0, 1.5f);
  const AudioItem* item = TheActive(AudioType::TimeProgress);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->AudioSource->loop());
  EXPECT_FLOAT_EQ(item->AudioSource->pitch(), 1.5f);
  EXPECT_FLOAT_EQ(item->AudioSource->volume(), 0.6f);
  EXPECT_FALSE(item->IsEpisode);
  // Three seconds, three times the clip's length, so only looping can keep it playing.
  Step(30);
  EXPECT_TRUE(item->AudioSource->isPlaying()) << "a looped tick goes on until stopped";
}

TEST_F(AudioManagerTest, EpisodeMusicLoadsInTheBackgroundAndFadesIn) {
  MakeManager();
  testing_support::LogCapture log;
  manager->Play(AudioType::Episode_Chinese, true, 1);
  const AudioItem* item = TheActive(AudioType::Episode_Chinese);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsLoading);
  EXPECT_TRUE(manager->IsPlaying(AudioType::Episode_Chinese)) << "loading counts as playing";
  // Background loading runs at low priority while a track is on its way and must return to normal
  // afterwards.
  EXPECT_EQ(SceneManager::backgroundLoadingPriority(), ThreadPriority::Low);

  FinishLoads();
  EXPECT_FALSE(item->IsLoading);
  EXPECT_TRUE(item->AudioSource->isPlaying());
  EXPECT_EQ(SceneManager::backgroundLoadingPriority(), ThreadPriority::Normal);
  EXPECT_TRUE(log.Contains("[Game.Audio.AudioManager] => audio loaded Episode_Chinese"));

  // The fade runs over one second from silence to the entry's volume.
  float last = item->AudioSource->volume();
  EXPECT_LT(last, 0.2f);
  // The fade counts the frame that started the track as its first 0.1 s.
  for (int frame = 1; frame < 9; ++frame) {
    Step();
    EXPECT_GT(item->AudioSource->volume(), last);
    last = item->AudioSource->volume();
  }
  // Eight steps after the starting frame bring the fade to 0.9 of its second, so the volume is
  // still below the target; the next step completes it.
  EXPECT_LT(last, ListedVolume(AudioType::Episode_Chinese));
  Step();
  EXPECT_FLOAT_EQ(item->AudioSource->volume(), ListedVolume(AudioType::Episode_Chinese));
}

TEST_F(AudioManagerTest, TheSameTrackGoesOnWhileAnotherTrackReplacesItAndFreesItsClip) {
  MakeManager();
  manager->Play(AudioType::Episode_Chinese, true, 1);
  FinishLoads();
  // Two seconds are enough to finish the fade-in, so a second fade would show as a lower volume
  // below.
  Step(20);
  const AudioItem* chinese = TheActive(AudioType::Episode_Chinese);
  ASSERT_NE(chinese, nullptr);
  const float position = chinese->AudioSource->time();
  const size_t poolSize = manager->pool().size();

  manager->Play(AudioType::Episode_Chinese, true, 1);  // a level reload
  FinishLoads();
  EXPECT_EQ(manager->pool().size(), poolSize);
  EXPECT_GT(chinese->AudioSource->time(), position) << "not restarted";
  EXPECT_FLOAT_EQ(chinese->AudioSource->volume(), ListedVolume(AudioType::Episode_Chinese)) << "not faded again";

  // A weak pointer, so that the test does not itself keep the clip alive and spoil the expiry
  // check.
  std::weak_ptr<const audio::AudioClip> chineseClip = chinese->AudioSource->clip();
  const int releases = SceneManager::releaseUnusedAssetsCount();
  manager->Play(AudioType::Episode_Drinks, true, 1);
  EXPECT_FALSE(manager->IsPlaying(AudioType::Episode_Chinese));
  // The release is asked for within the Play call itself, before another frame runs.
  EXPECT_GT(SceneManager::releaseUnusedAssetsCount(), releases);
  FinishLoads();
  EXPECT_TRUE(chineseClip.expired()) << "the previous track's clip is let go";

  const AudioItem* drinks = TheActive(AudioType::Episode_Drinks);
  ASSERT_NE(drinks, nullptr);
  EXPECT_TRUE(drinks->AudioSource->isPlaying());
  EXPECT_LT(drinks->AudioSource->volume(), 0.2f);
  Step(10);
  EXPECT_FLOAT_EQ(drinks->AudioSource->volume(), ListedVolume(AudioType::Episode_Drinks));
  EXPECT_FALSE(manager->IsPlaying(AudioType::Episode_Chinese));
}

// Each case interrupts between Play and the arrival of the clip. The late result must be dropped,
// must not restart the track and must still give the loading priority back.
TEST_F(AudioManagerTest, ATrackStoppedOrReplacedBeforeItsClipArrivesNeverStarts) {
  struct Case {
    const char* name;
    void (*interrupt)(AudioManager*);
    // Counts players of any sound, so the replacement case expects one, the new track.
    int soundingAfter;
  };
  const Case cases[] = {
      {"stopped", [](AudioManager* m) { m->Stop(AudioType::Episode_Chinese, 0); }, 0},
      {"stopped with a fade", [](AudioManager* m) { m->Stop(AudioType::Episode_Chinese, 1); }, 0},
      {"replaced by another track", [](AudioManager* m) { m->Play(AudioType::Episode_Drinks, true, 1); }, 1},
      {"other tracks stopped", [](AudioManager* m) { m->StopEpisodeMusic(AudioType::None); }, 0},
  };
  MakeManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, such as the replacement track. Passing None names no
    // track to keep, so all episode music stops.
    manager->StopEpisodeMusic(AudioType::None);
    FinishLoads();
    manager->Play(AudioType::Episode_Chinese, true, 1);
    c.interrupt(manager);
    FinishLoads();
    // Runs 1.2 seconds, longer than the one-second fades used in the cases, so a late fade or
    // start would have shown itself.
    Step(12);
    EXPECT_FALSE(manager->IsPlaying(AudioType::Episode_Chinese));
    EXPECT_EQ(SceneManager::backgroundLoadingPriority(), ThreadPriority::Normal);
    int sounding = 0;
    for (const auto& item : manager->pool()) sounding += item->AudioSource->isPlaying();
    EXPECT_EQ(sounding, c.soundingAfter);
  }
}

TEST_F(AudioManagerTest, AFadingOutTrackLeavesItsPlayerAloneOnceTheNextTrackTakesIt) {
  MakeManager();
  manager->Play(AudioType::Episode_Chinese, true, 1);
  FinishLoads();
  Step(10);
  manager->Stop(AudioType::Episode_Chinese, 1);
  // Only 0.2 of the one-second fade-out has passed when the next track starts, so the old fade has
  // 0.8 seconds left. If it were not cancelled, it would go on to pull the new track's volume down
  // to zero.
  Step(2);
  manager->Play(AudioType::Episode_Drinks, true, 0);
  FinishLoads();
  Step(15);  // past the end of the old fade
  const AudioItem* drinks = TheActive(AudioType::Episode_Drinks);
  ASSERT_NE(drinks, nullptr);
  EXPECT_TRUE(drinks->AudioSource->isPlaying());
  EXPECT_FLOAT_EQ(drinks->AudioSource->volume(), ListedVolume(AudioType::Episode_Drinks));
}

TEST_F(AudioManagerTest, StopFadesEveryPlayerOfTheSoundAndCallsBackAfterTheLongestFade) {
  // The second effect lasts 5 seconds, longer than the whole test, so its end cannot be mistaken
  // for an effect of Stop.
  MakeManagerWith({Effect(AudioType::TimeProgress, 1.0f, 0.8f), Effect(AudioType::ItemPutInLast, 5.0f)});
  manager->Play(AudioType::TimeProgress, true);
  manager->Play(AudioType::TimeProgress, true);
  manager->Play(AudioType::ItemPutInLast);
  Step();
  int calls = 0;
  // Half a second is five frames. After four the callback has not run; the fifth ends both fades
  // and runs it once, not once per player.
  manager->Stop(AudioType::TimeProgress, 0.5f, [&] { ++calls; });
  Step(2);
  auto ticking = Active(AudioType::TimeProgress);
  ASSERT_EQ(ticking.size(), 2u);
  for (const AudioItem* item : ticking) {
    EXPECT_LT(item->AudioSource->volume(), 0.8f);
    EXPECT_GT(item->AudioSource->volume(), 0.0f);
  }
  Step(2);
  EXPECT_EQ(calls, 0);
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(manager->IsPlaying(AudioType::TimeProgress));
  for (const auto& item : manager->pool()) {
    // Stopped players keep the faded volume of zero, which is why the next Play has to set it
    // again.
    if (item->AudioType == AudioType::TimeProgress) {
      EXPECT_EQ(item->AudioSource->volume(), 0.0f);
    }
  }
  EXPECT_TRUE(manager->IsPlaying(AudioType::ItemPutInLast)) << "other sounds go on";
  Step(10);
  EXPECT_EQ(calls, 1);

  // Played again, the player has its volume back.
  manager->Play(AudioType::TimeProgress, true);
  EXPECT_FLOAT_EQ(TheActive(AudioType::TimeProgress)->AudioSource->volume(), 0.8f);
}

TEST_F(AudioManagerTest, StopWithoutFadeIsImmediateAndCallsBackAtTheNextUpdate) {
  MakeManagerWith({Effect(AudioType::TimeProgress, 1.0f)});
  struct Case {
    const char* name;
    bool playing;
  };
  // The callback must also come when nothing was playing, so a caller waiting for it does not wait
  // for ever. It never runs inside Stop itself.
  for (const Case& c : {Case{"playing", true}, Case{"not playing", false}}) {
    SCOPED_TRACE(c.name);
    if (c.playing) manager->Play(AudioType::TimeProgress, true);
    const size_t poolSize = manager->pool().size();
    int calls = 0;
    manager->Stop(AudioType::TimeProgress, 0, [&] { ++calls; });
    EXPECT_FALSE(manager->IsPlaying(AudioType::TimeProgress));
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager->pool().size(), poolSize);
  }
  // Without a callback, stopping a sound that is not playing leaves nothing behind.
  const size_t tweens = app->tweens().activeCount();
  manager->Stop(AudioType::TimeProgress, 0, {});
  manager->Stop(AudioType::TimeProgress, 1, {});
  EXPECT_EQ(app->tweens().activeCount(), tweens);
}

TEST_F(AudioManagerTest, SoundsWithoutAnEntryOrAClipPlayNothing) {
  // One good effect and one track whose path leads nowhere: the first shows that the pool still
  // works after the second fails.
  MakeManagerWith({Effect(AudioType::ChooseItem, 0.1f), Track(AudioType::Episode_SeaFood, "Audio/Music/NoSuchTrack")});
  testing_support::LogCapture log;
  manager->Play(AudioType::None);
  manager->Play(AudioType::WinPopup);
  // Neither sound is in the list, so no player is even taken.
  EXPECT_TRUE(manager->pool().empty());

  // Here a player is taken while the load runs; when the load fails it is released and the
  // priority restored. The effect played afterwards reuses it, which keeps the pool at one.
  manager->Play(AudioType::Episode_SeaFood, true, 1);
  FinishLoads();
  EXPECT_FALSE(manager->IsPlaying(AudioType::Episode_SeaFood));
  EXPECT_TRUE(log.Contains("NoSuchTrack"));
  EXPECT_FALSE(log.Contains("audio loaded"));
  EXPECT_EQ(SceneManager::backgroundLoadingPriority(), ThreadPriority::Normal);
  manager->Play(AudioType::ChooseItem);
  EXPECT_EQ(manager->pool().size(), 1u) << "the player is free again";
}

TEST_F(AudioManagerTest, TheSettingsSwitchMusicAndEffectsSeparately) {
  MakeManager();
  struct Case {
    bool music, effects;
  };
  // From one case to the next a single switch changes, so a setting that moved the wrong group
  // would be caught. Off is -80 dB and on is 0, and the master volume does not move.
  for (const Case& c : {Case{false, true}, Case{false, false}, Case{true, false}, Case{true, true}}) {
    settings->MusicSettingChanged(c.music);
    settings->SoundSettingChanged(c.effects);
    EXPECT_EQ(Decibels("music_volume"), c.music ? 0 : -80) << c.music << c.effects;
    EXPECT_EQ(Decibels("effects_volume"), c.effects ? 0 : -80) << c.music << c.effects;
    EXPECT_EQ(Decibels("MasterVol"), 0);
  }
}

TEST_F(AudioManagerTest, StoredSettingsApplyFromTheFirstFrame) {
  settings->MusicSettingChanged(false);
  // Must come before MakeManager: it replaces the settings object, and a manager built earlier
  // would be left with a pointer to the old one.
  MakeSettings();  // a new start with music stored off
  // Resets the mixer so that -80 can come only from the new manager applying the stored setting.
  audio::AudioMixer::Default().ResetVolumes();
  MakeManager();
  EXPECT_EQ(Decibels("music_volume"), -80);
  EXPECT_EQ(Decibels("effects_volume"), 0);
}

TEST_F(AudioManagerTest, ARewardedAdSilencesBothAndTheSettingsComeBackAfterwards) {
  // With effects off beforehand, the end of the ad must bring back the settings and not simply
  // turn both groups up.
  settings->SoundSettingChanged(false);
  MakeManager();
  // Sound returns for both result values, so it does not depend on how the ad ended.
  for (int result : {1, 0}) {
    adService.OnRewardedStarted.Invoke("unit");
    EXPECT_EQ(Decibels("music_volume"), -80);
    EXPECT_EQ(Decibels("effects_volume"), -80);
    adService.OnRewardedResult.Invoke("unit", result);
    EXPECT_EQ(Decibels("music_volume"), 0);
    EXPECT_EQ(Decibels("effects_volume"), -80);
  }
  // A manager without an ad service simply never yields.
  manager->SetAdManager(nullptr);
  adService.OnRewardedStarted.Invoke("unit");
  EXPECT_EQ(Decibels("music_volume"), 0);
}

TEST_F(AudioManagerTest, MutingAllSoundsUsesTheMasterVolume) {
  MakeManager();
  manager->MuteAllSounds();
  EXPECT_EQ(Decibels("MasterVol"), -80);
  // The group volumes are left alone, so unmuting needs to restore the master volume only and does
  // not disturb the player's settings.
  EXPECT_EQ(Decibels("music_volume"), 0);
  manager->ActivateAllSounds();
  EXPECT_EQ(Decibels("MasterVol"), 0);
}

}  // namespace
