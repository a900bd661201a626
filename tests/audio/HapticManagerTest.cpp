/*
 * Drives the static HapticManager entry points and checks the requests that Haptics records for
 * them. The fixture binds the manager to its settings and empties the record. Tests then flip the
 * vibration switch through those settings, make a call, and step the engine so that requests
 * spread over time can arrive. The record is shared static state, so loops clear it before each
 * case.
 */
#include <functional>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/HapticManager.h"
#include "platform/core/SceneManager.h"

using namespace platform;
using haptics::HapticKind;
using haptics::HapticRequest;
using haptics::Haptics;

namespace {

class HapticManagerTest : public audiotest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Register("HapticTestNext", [](Scene&) {});
    HapticManager::Initialize(settings.get());
    Haptics::ClearRecord();
  }
  void TearDown() override {
    // The manager is static and was given a raw pointer to the fixture's settings, so it is
    // detached before the base class tears down.
    HapticManager::Initialize(nullptr);
    EngineTest::TearDown();
  }
  static const std::vector<HapticRequest>& Record() { return Haptics::Record(); }
};

struct EntryPoint {
  const char* name;
  std::function<void()> call;
  HapticKind kind;
};

const std::vector<EntryPoint>& GatedEntryPoints() {
  static const std::vector<EntryPoint> entries = {
      {"Selection", [] { HapticManager::Selection(); }, HapticKind::Selection},
      {"LightImpact single", [] { HapticManager::LightImpact(0, false); }, HapticKind::LightImpact},
      {"LightImpact pulses", [] { HapticManager::LightImpact(0.5f, false); }, HapticKind::LightImpact},
      {"LightImpact continuous", [] { HapticManager::LightImpact(1, true); }, HapticKind::LightImpact},
      {"MediumImpact", [] { HapticManager::MediumImpact(); }, HapticKind::MediumImpact},
      {"HeavyImpact", [] { HapticManager::HeavyImpact(); }, HapticKind::HeavyImpact},
      {"Warning", [] { HapticManager::Warning(); }, HapticKind::Warning},
  };
  return entries;
}

TEST_F(HapticManagerTest, EveryEntryPointFollowsTheVibrationSwitch) {
  for (bool on : {true, false}) {
    settings->VibrationSettingChanged(on);
    EXPECT_EQ(HapticManager::enabled(), on);
    for (const EntryPoint& entry : GatedEntryPoints()) {
      SCOPED_TRACE(std::string(entry.name) + (on ? " on" : " off"));
      Haptics::ClearRecord();
      entry.call();
      // Stepping matters with the switch off too: a pulse train that had wrongly started would
      // show up in these frames.
      Step(10);
      if (!on) {
        EXPECT_TRUE(Record().empty());
        continue;
      }
      ASSERT_FALSE(Record().empty());
      // Only the first request is compared, because the pulses entry can record several.
      EXPECT_EQ(Record().front().kind, entry.kind);
    }
  }
}

TEST_F(HapticManagerTest, ASwitchStoredOffIsHonouredFromTheStartAndNothingVibratesWithoutSettings) {
  settings->VibrationSettingChanged(false);
  MakeSettings();
  // Initialize has to follow MakeSettings so that the manager gets the current settings pointer;
  // no change event is sent after it.
  HapticManager::Initialize(settings.get());
  EXPECT_FALSE(HapticManager::enabled());
  HapticManager::Initialize(nullptr);
  EXPECT_FALSE(HapticManager::enabled());
  HapticManager::MediumImpact();
  EXPECT_TRUE(Record().empty());
}

TEST_F(HapticManagerTest, ZeroDurationOrContinuousGiveASingleRequest) {
  struct Case {
    const char* name;
    float duration;
    bool continuous;
    bool expectContinuous;
    float expectDuration;
  };
  const Case cases[] = {
      {"zero wins over continuous", 0, true, false, 0},
      {"single", 0, false, false, 0},
      {"continuous for 1 s", 1, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Haptics::ClearRecord();
    HapticManager::LightImpact(c.duration, c.continuous);
    // Further pulses would arrive during these frames and break the exact count of one.
    Step(30);
    ASSERT_EQ(Record().size(), 1u);
    const HapticRequest& request = Record().front();
    EXPECT_EQ(request.continuous, c.expectContinuous);
    EXPECT_EQ(request.kind, HapticKind::LightImpact);
    EXPECT_FLOAT_EQ(request.duration, c.expectDuration);
    if (c.expectContinuous) {
      EXPECT_FLOAT_EQ(request.intensity, 0.3f);
      EXPECT_FLOAT_EQ(request.sharpness, 0.3f);
    }
  }
}

TEST_F(HapticManagerTest, APulseTrainGivesTwentyPulsesASecondAndOutlivesASceneLoad) {
  struct Case {
    float duration;
    size_t pulses;
  };
  for (const Case& c : {Case{2, 40}, Case{0.5f, 10}, Case{1, 20}}) {
    SCOPED_TRACE(c.duration);
    Haptics::ClearRecord();
    HapticManager::LightImpact(c.duration, false);
    // Ten steps of 0.01 s make 0.1 s, so even the 0.5 s train is still running when the scene
    // loads. The 4 s stepped afterwards outlast the longest train, so surplus pulses would be
    // counted.
    Step(10, 0.01f);
    SceneManager::LoadSceneNow("HapticTestNext");
    Step(400, 0.01f);
    ASSERT_EQ(Record().size(), c.pulses);
    for (size_t i = 0; i < Record().size(); ++i) {
      EXPECT_FALSE(Record()[i].continuous);
      EXPECT_EQ(Record()[i].kind, HapticKind::LightImpact);
      if (i > 0) {
        EXPECT_NEAR(Record()[i].gameTime - Record()[i - 1].gameTime, 0.05, 1e-4) << i;
      }
    }
  }
}

TEST_F(HapticManagerTest, SwitchingVibrationOffMidTrainLetsTheTrainFinishButStopsNewRequests) {
  HapticManager::LightImpact(2, false);
  Step(100, 0.01f);
  const size_t sofar = Record().size();
  // One second at twenty pulses a second gives about 20; the bounds accept 16 to 24.
  EXPECT_GT(sofar, 15u);
  EXPECT_LT(sofar, 25u);
  settings->VibrationSettingChanged(false);
  HapticManager::MediumImpact();
  HapticManager::LightImpact(1, false);
  Step(200, 0.01f);
  // The 2 s train owes 2 x 20 = 40 pulses. The refused LightImpact would add 20 of the same kind,
  // so only this count can reveal it, while the loop below would also catch the MediumImpact.
  EXPECT_EQ(Record().size(), 40u);
  for (const HapticRequest& request : Record()) EXPECT_EQ(request.kind, HapticKind::LightImpact);
}

TEST_F(HapticManagerTest, PlayContinuousIsNotGatedAndCarriesItsFallback) {
  settings->VibrationSettingChanged(false);
  HapticManager::PlayContinuous(0.5f, HapticKind::MediumImpact);
  // No step comes before this check: the request must be recorded during the call itself.
  ASSERT_EQ(Record().size(), 1u);
  EXPECT_TRUE(Record()[0].continuous);
  EXPECT_EQ(Record()[0].kind, HapticKind::MediumImpact);
  EXPECT_FLOAT_EQ(Record()[0].duration, 0.5f);
  EXPECT_FLOAT_EQ(Record()[0].intensity, 0.3f);
  EXPECT_FLOAT_EQ(Record()[0].sharpness, 0.3f);
}

}  // namespace
