/*
 * Exercises the static haptics log: what it stores for a request, how continuous values are
 * limited, how far it grows and that it works with no device. The tests send requests and read
 * them back through the shared record. Each one starts from an empty record, and game time moves
 * only as the fixture steps the app.
 */
#include "platform/haptics/Haptics.h"

#include <cmath>

#include "support/AppFixture.h"

using namespace platform;
using haptics::HapticKind;
using haptics::Haptics;
using testing_support::AppTest;

namespace {

class HapticsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The record is static and outlives a test, so entries left by an earlier one would upset the
    // exact sizes and indexes checked below.
    Haptics::ClearRecord();
  }
};

TEST_F(HapticsTest, EveryRequestIsRecordedWithItsGameTime) {
  Step(3);
  for (HapticKind kind : {HapticKind::Selection, HapticKind::Warning, HapticKind::LightImpact, HapticKind::MediumImpact,
                          HapticKind::HeavyImpact})
    Haptics::Play(kind);
  // Three steps read as 0.3 and five as 0.5, so these two give the continuous request a time of
  // its own.
  Step(2);
  Haptics::PlayContinuous(0.3f, 0.3f, 1.0f, HapticKind::LightImpact);

  const auto& record = Haptics::Record();
  ASSERT_EQ(record.size(), 6u);
  const char* names[] = {"Selection", "Warning", "LightImpact", "MediumImpact", "HeavyImpact"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FALSE(record[i].continuous);
    EXPECT_STREQ(haptics::HapticKindName(record[i].kind), names[i]);
    EXPECT_NEAR(record[i].gameTime, 0.3, 1e-6);
  }
  const auto& continuous = record[5];
  EXPECT_TRUE(continuous.continuous);
  EXPECT_EQ(continuous.kind, HapticKind::LightImpact);
  EXPECT_FLOAT_EQ(continuous.intensity, 0.3f);
  EXPECT_FLOAT_EQ(continuous.sharpness, 0.3f);
  EXPECT_FLOAT_EQ(continuous.duration, 1.0f);
  EXPECT_NEAR(continuous.gameTime, 0.5, 1e-6);
}

TEST_F(HapticsTest, ContinuousValuesOutsideTheirRangesAreClamped) {
  struct Row {
    float intensity, sharpness, duration;
    float wantIntensity, wantSharpness, wantDuration;
  };
  // NaN compares false with everything and can slip through a plain min and max, so it is tried as
  // well; it must come out as 0.
  const Row rows[] = {{1.5f, -1, -2, 1, 0, 0}, {NAN, 2, NAN, 0, 1, 0}, {0.5f, 0.5f, 2, 0.5f, 0.5f, 2}};
  for (const Row& row : rows) {
    Haptics::PlayContinuous(row.intensity, row.sharpness, row.duration, HapticKind::HeavyImpact);
    const auto& r = Haptics::Record().back();
    EXPECT_FLOAT_EQ(r.intensity, row.wantIntensity);
    EXPECT_FLOAT_EQ(r.sharpness, row.wantSharpness);
    EXPECT_FLOAT_EQ(r.duration, row.wantDuration);
  }
}

TEST_F(HapticsTest, TheRecordKeepsTheMostRecentRequestsAndCountsThemAll) {
  const size_t extra = 10;
  for (size_t i = 0; i < Haptics::kRecordLimit + extra; ++i)
    Haptics::Play(i % 2 ? HapticKind::HeavyImpact : HapticKind::Selection);
  EXPECT_EQ(Haptics::Record().size(), Haptics::kRecordLimit);
  EXPECT_EQ(Haptics::totalRequests(), Haptics::kRecordLimit + extra);
  // The oldest ten went: the first kept is request number ten, a Selection.
  EXPECT_EQ(Haptics::Record().front().kind, HapticKind::Selection);
  // The last index is kRecordLimit + 9, which is odd, and so a HeavyImpact, as long as the limit
  // is even.
  EXPECT_EQ(Haptics::Record().back().kind, HapticKind::HeavyImpact);
  Haptics::ClearRecord();
  EXPECT_TRUE(Haptics::Record().empty());
  EXPECT_EQ(Haptics::totalRequests(), 0u);
}

TEST_F(HapticsTest, WithoutADeviceRequestsAreStillRecorded) {
  // The test machine has no rumble; opening finds none and says so, and nothing breaks.
  Haptics::OpenDevice();
  Haptics::Play(HapticKind::MediumImpact);
  EXPECT_EQ(Haptics::Record().size(), 1u);
  Haptics::CloseDevice();
  EXPECT_FALSE(Haptics::HasDevice());
}

}  // namespace
