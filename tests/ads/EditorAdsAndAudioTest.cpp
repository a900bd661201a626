// The Complete/Skip stand-in for the SDK, and the sound going quiet while an ad plays.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/AdsFixture.h"
#include "ads/EditorAds.h"
#include "audio/AudioManager.h"
#include "audio/AudioManagerPrefab.h"
#include "data/PersistenceManager.h"
#include "data/SettingsManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace {

using namespace adstest;
using Strings = std::vector<std::string>;

// Plays ads to their end and checks the outcome from the recorded trace and the mixer volumes. The
// overlay test taps one button per round and expects a single result with no call to the SDK. The
// audio tests show ads over the simulated network and compare the volumes before, during and
// after. Audio is started after the manager, because its event adapter is built on the manager.
class EditorAdsTest : public AdsTest {};

TEST_F(EditorAdsTest, CompleteAndSkipEachGiveOneResultAndTheStartComesAFifthOfASecondAfterTheShow) {
  // A power of two keeps the summed frame times exact in binary. The start is due 0.2 s after the
  // show: 12 frames give 0.1875 s and 13 give 0.203125 s, so it falls on the thirteenth frame,
  // inside the range checked below.
  constexpr float dt = 1.0f / 64;
  const struct {
    const char* button;
    platform::Rect (*rect)(float, float);
    const char* result;
  } cases[] = {{"Complete", Ads::EditorAds::CompleteRect, "event: result Completed"},
               {"Skip", Ads::EditorAds::SkipRect, "event: result Skipped"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // gtest has already called SetUp and will call TearDown afterwards, so this order keeps the
    // pairs balanced.
    TearDown();
    SetUp();
    Ads::AdManager::SetProviderKind(Ads::AdManager::ProviderKind::Editor);
    // The network has no ad to give, so the readiness asserted below cannot come from it.
    InstallNetwork(platform::sdk::AdNetworkAnswer::NoFill);
    StartManager();
    Step(2, dt);
    ASSERT_TRUE(manager->IsRewardedReady()) << "always ready";
    auto* editorAds = platform::FindObjectOfType<Ads::EditorAds>();
    ASSERT_NE(editorAds, nullptr);

    Ads::Reward reward{"moneyx2", ""};
    const double shownAt = platform::Time::timeAsDouble();
    manager->ShowRewardedAd(reward);
    ASSERT_TRUE(StepUntil([this] { return trace.Count("event: started") == 1; }, 60, dt));
    const double startedAfter = trace.TimesOf("event: started")[0] - shownAt;
    EXPECT_GE(startedAfter, 0.2 - 1e-6);
    EXPECT_LT(startedAfter, 0.2 + dt);
    EXPECT_TRUE(editorAds->rewarded());
    EXPECT_EQ(gui().hasModalPanel(), true);
    // The picture stays in the build folder for a person to see.
    EXPECT_TRUE(presentation->SaveScreenshot((std::filesystem::path(QUOBBLE_BINARY_DIR) / "editor-ads.png").string()));

    const auto screen = platform::device::Screen();
    const platform::Rect r = c.rect(static_cast<float>(screen.width), static_cast<float>(screen.height));
    platform::Input::ScriptTap(r.center());
    Step(10, dt);
    // A second tap where the button was finds no overlay.
    platform::Input::ScriptTap(r.center());
    Step(10, dt);
    EXPECT_EQ(trace.Only({"event: result"}), Strings{c.result});
    EXPECT_FALSE(editorAds->rewarded());
    EXPECT_FALSE(gui().hasModalPanel());
    EXPECT_EQ(trace.Only({"sdk:"}), Strings{}) << "the SDK is never asked";
  }
}

class AdAudioTest : public AdsTest {
 public:
  void SetUp() override {
    AdsTest::SetUp();
    platform::audio::StartAudio(platform::audio::BackendChoice::Silent);
    // The default mixer is shared by the whole process, so it is reset here and in TearDown to
    // keep volumes from leaking between tests.
    platform::audio::AudioMixer::Default().ResetVolumes();
    SettingsManager::SetAnalyticsReport(nullptr);
    persistence = std::make_unique<PersistenceManager>(true);
    settings = std::make_unique<SettingsManager>(persistence.get());
    // Music on and effects off give different volumes, so a restore that treated both alike would
    // show.
    settings->MusicSettingChanged(true);
    settings->SoundSettingChanged(false);
  }
  void TearDown() override {
    // The adapter was built from the manager's plain pointer, so it goes before the base teardown.
    // Likewise the settings go before the persistence they were built on.
    adEvents.reset();
    AdsTest::TearDown();
    settings.reset();
    persistence.reset();
    platform::audio::StopAudio();
    platform::audio::AudioMixer::Default().ResetVolumes();
  }
  void StartAudio() {
    adEvents = std::make_unique<Game::Audio::RewardedAdEventsOf<Ads::AdManager>>(manager.get());
    audio = Game::Audio::BuildAudioManager()->GetComponent<Game::Audio::AudioManager>();
    audio->OnInject(settings.get(), adEvents.get());
    Step(1, kStep);
  }
  static float Decibels(const char* parameter) {
    float value = 1234;
    EXPECT_TRUE(platform::audio::AudioMixer::Default().GetFloat(parameter, value)) << parameter;
    return value;
  }
  // Music first, effects second, in decibels: 0 leaves the level unchanged, -80 scales the
  // amplitude by 10^(-80/20) = 0.0001.
  std::pair<float, float> MusicAndEffects() { return {Decibels("music_volume"), Decibels("effects_volume")}; }

  std::unique_ptr<PersistenceManager> persistence;
  std::unique_ptr<SettingsManager> settings;
  std::unique_ptr<Game::Audio::IRewardedAdEvents> adEvents;
  Game::Audio::AudioManager* audio = nullptr;
};

TEST_F(AdAudioTest, MusicAndEffectsAreSilentWhileTheVideoPlaysAndFollowTheSettingsAfterwards) {
  using P = std::pair<float, float>;
  InstallNetwork(platform::sdk::AdNetworkAnswer::Fill);
  StartManager();
  StartAudio();
  ASSERT_TRUE(StepUntilReady());
  EXPECT_EQ(MusicAndEffects(), (P{0, -80}));
  Ads::Reward reward{"moneyx2", ""};
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "skipped");
    ASSERT_TRUE(StepUntilReady());
    manager->ShowRewardedAd(reward);
    StepSeconds(0.5);
    EXPECT_EQ(MusicAndEffects(), (P{-80, -80}));
    StepSeconds(watch ? 2.0 : 0);
    EXPECT_EQ(MusicAndEffects(), (P{-80, -80}));
    TapSkipOrClose();
    StepSeconds(0.25);
    EXPECT_EQ(MusicAndEffects(), (P{0, -80}));
  }
  // The settings changed while away are the ones restored.
  settings->MusicSettingChanged(false);
  // With both settings flipped, the expected pair turns from {0, -80} to {-80, 0}, so restoring
  // volumes remembered from an earlier show would fail.
  settings->SoundSettingChanged(true);
  ASSERT_TRUE(StepUntilReady());
  manager->ShowRewardedAd(reward);
  StepSeconds(0.5);
  EXPECT_EQ(MusicAndEffects(), (P{-80, -80}));
  TapSkipOrClose();
  StepSeconds(0.25);
  EXPECT_EQ(MusicAndEffects(), (P{-80, 0}));
}

TEST_F(AdAudioTest, AFailedDisplayNeverSilencesTheSound) {
  InstallNetwork(platform::sdk::AdNetworkAnswer::FailDisplay);
  StartManager();
  StartAudio();
  ASSERT_TRUE(StepUntilReady());
  Ads::Reward reward{"moneyx2", ""};
  manager->ShowRewardedAd(reward);
  for (int i = 0; i < 8; ++i) {
    // Reading after each frame catches even a one-frame silence. Effects are left out because
    // SetUp already has them at -80.
    Step(1, kStep);
    EXPECT_EQ(Decibels("music_volume"), 0);
  }
  // Shows that the display was tried and failed within those eight frames; without it the loop
  // could pass with no ad attempted.
  EXPECT_EQ(trace.Count("event: failed to display -4205"), 1);
}

}  // namespace
