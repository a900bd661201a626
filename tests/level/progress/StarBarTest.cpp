// The star bar's fill and stars, driven the way the level drives it: a reset at each level load and
// a new target progress after each accepted item, over frames of the engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/HapticManager.h"
#include "data/DataTestSupport.h"
#include "data/PersistenceManager.h"
#include "data/SettingsManager.h"
#include "level/progress/StarBar.h"
#include "platform/anim/Animator.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AppFixture.h"

namespace {

using namespace platform;
using ui::RectTransform;

// Turns progress into width: 0.55 is drawn 330 wide.
constexpr float kBarWidth = 600;
constexpr float kFrame = 0.1f;  // four frames make one 0.4 s fill

// Builds a star bar by hand from a fill, a level text and three stars, then calls it as the level
// would. The tests compare the drawn width, the drawn progress, the index of the next threshold
// and the recorded haptics after a known number of frames.
class StarBarTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    GameObject* bar = GameObject::CreateWith<RectTransform>("Star Bar");
    auto* barRect = RectTransform::Of(bar);
    barRect->SetSizeDelta({kBarWidth, 60});
    GameObject* fill = GameObject::CreateWith<RectTransform>("Fill", bar->transform());
    fillRect = RectTransform::Of(fill);
    // Stretched anchors with no extra size make the fill as wide as the bar at first, so a drawn
    // width of 0 later proves that the bar emptied it.
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->SetSizeDelta({0, 0});
    GameObject* level = GameObject::CreateWith<RectTransform>("Level", bar->transform());
    levelText = level->AddComponent<ui::Text>();
    starBar = bar->AddComponent<StarBar>();
    starBar->_fillerBar = fillRect;
    starBar->_levelText = levelText;
    for (int i = 0; i < 3; ++i) {
      GameObject* star = GameObject::CreateWith<RectTransform>("Star", bar->transform());
      starBar->_stars.emplace_back(RectTransform::Of(star));
    }
    // The bar sets itself up in this frame, so its fill and stars have to be assigned before it.
    Step(1, kFrame);
    HapticManager::Initialize(&settings);
    haptics::Haptics::ClearRecord();
  }
  void TearDown() override {
    // The manager was given the address of settings, which dies with this fixture, so null takes
    // its place before the teardown goes on.
    HapticManager::Initialize(nullptr);
    AppTest::TearDown();
  }

  float DrawnWidth() const { return fillRect->rect().width; }
  // Counts medium impacts alone, so haptics of another kind do not disturb the star checks.
  int MediumHaptics() const {
    const auto& record = haptics::Haptics::Record();
    return int(std::count_if(record.begin(), record.end(),
                             [](const auto& r) { return r.kind == haptics::HapticKind::MediumImpact; }));
  }

  // The order of these members matters: settings is built with the address of persistence, so
  // persistence must come before it and outlive it.
  datatest::TempDataFolder data;
  PersistenceManager persistence{true};
  SettingsManager settings{&persistence};
  RectTransform* fillRect = nullptr;
  ui::Text* levelText = nullptr;
  StarBar* starBar = nullptr;
};

TEST_F(StarBarTest, SetUpEmptiesTheFillAndLevelLoadPlacesTheStarsAtTheThresholds) {
  EXPECT_FLOAT_EQ(starBar->fillerWidth(), kBarWidth);
  EXPECT_FLOAT_EQ(DrawnWidth(), 0);
  starBar->ResetForLevel({0.3f, 0.6f, 0.9f}, 17);
  EXPECT_EQ(levelText->text(), "level 17");
  const float expected[] = {0.3f, 0.6f, 0.9f};
  for (int i = 0; i < 3; ++i) {
    // Both anchors sit at the same fraction, which pins the star to its threshold whatever the
    // width of the bar.
    EXPECT_FLOAT_EQ(starBar->_stars[i]->anchorMin().x, expected[i]);
    EXPECT_FLOAT_EQ(starBar->_stars[i]->anchorMax().x, expected[i]);
  }
}

TEST_F(StarBarTest, PassingTheSecondThresholdPopsItsStarWithTheHapticNineTenthsOfASecondLater) {
  starBar->ResetForLevel({0.3f, 0.6f, 0.9f}, 1);
  starBar->_levelManager_OnStarProgressChanged(0.55f);
  Step(5, kFrame);
  // The fill has reached 0.55, past the threshold at 0.3 and short of 0.6, so exactly one star has
  // popped.
  ASSERT_EQ(starBar->nextTresholdIndex(), 1);
  EXPECT_NEAR(DrawnWidth(), 0.55f * kBarWidth, 0.01f);
  Step(10, kFrame);  // the first star's haptic has come and gone
  // From here on, a recorded medium impact can only come from the second star.
  haptics::Haptics::ClearRecord();

  // The fill's first step runs at once, with the frame time of the frame it is in.
  starBar->_levelManager_OnStarProgressChanged(0.65f);
  // A quarter of the way from 0.55 to 0.65 is 0.575, still short of the threshold at 0.6.
  EXPECT_NEAR(starBar->drawnProgress(), 0.575f, 1e-4f);
  EXPECT_EQ(starBar->nextTresholdIndex(), 1);
  Step(1, kFrame);  // drawn 0.60: the star pops
  EXPECT_EQ(starBar->nextTresholdIndex(), 2);
  EXPECT_EQ(MediumHaptics(), 0);
  Step(8, kFrame);  // 0.8 s after the pop
  EXPECT_EQ(MediumHaptics(), 0);
  // Now 1.0 s after the pop. Looking at 0.8 s and at 1.0 s brackets the 0.9 s delay without
  // depending on which side of a frame it falls.
  Step(2, kFrame);
  EXPECT_EQ(MediumHaptics(), 1);
  // The fill ends at 0.65, below 0.9, so the third star stays.
  EXPECT_EQ(starBar->nextTresholdIndex(), 2);
}

TEST_F(StarBarTest, AtMostOneStarPopsPerAppliedStep) {
  starBar->ResetForLevel({0.05f, 0.1f, 0.15f}, 1);
  starBar->_levelManager_OnStarProgressChanged(1.0f);
  // The routine's first step runs at once: drawn 0.25 is past all three thresholds.
  EXPECT_EQ(starBar->nextTresholdIndex(), 1);
  Step(1, kFrame);
  EXPECT_EQ(starBar->nextTresholdIndex(), 2);
  Step(1, kFrame);
  EXPECT_EQ(starBar->nextTresholdIndex(), 3);
}

TEST_F(StarBarTest, ANewTargetRestartsTheFillFromTheDrawnValueOverAFullDuration) {
  starBar->ResetForLevel({0.3f, 0.6f, 0.9f}, 1);
  starBar->_levelManager_OnStarProgressChanged(0.5f);
  Step(1, kFrame);
  const float drawn = starBar->drawnProgress();
  // Two steps have been applied, one within the call and one in the frame, so half of the way to
  // 0.5 is drawn.
  EXPECT_NEAR(drawn, 0.25f, 1e-4f);
  starBar->_levelManager_OnStarProgressChanged(0.9f);
  // The new fill starts from the drawn 0.25: 0.25 + 0.65 x 0.25 = 0.4125.
  EXPECT_NEAR(starBar->drawnProgress(), drawn + (0.9f - drawn) * 0.25f, 1e-4f);
  Step(2, kFrame);
  // Three of four steps are done, about 0.74. Had the old fill's remaining time been kept, the bar
  // would be full to 0.9 by now.
  EXPECT_LT(starBar->drawnProgress(), 0.9f);
  Step(2, kFrame);
  EXPECT_FLOAT_EQ(starBar->drawnProgress(), 0.9f);
  EXPECT_NEAR(DrawnWidth(), 0.9f * kBarWidth, 0.01f);
}

TEST_F(StarBarTest, TheSameProgressAgainChangesNothingAndValuesAreClamped) {
  starBar->ResetForLevel({0.3f, 0.6f, 0.9f}, 1);
  starBar->_levelManager_OnStarProgressChanged(0.5f);
  Step(1, kFrame);
  starBar->_levelManager_OnStarProgressChanged(0.5f);  // not a restart: the fill keeps its course
  Step(3, kFrame);
  EXPECT_FLOAT_EQ(starBar->drawnProgress(), 0.5f);

  starBar->_levelManager_OnStarProgressChanged(1.7f);
  // The target is cut to 1, so the fill cannot grow wider than the bar.
  EXPECT_FLOAT_EQ(starBar->currentProgress(), 1.0f);
  Step(5, kFrame);
  EXPECT_NEAR(DrawnWidth(), kBarWidth, 0.01f);
}

TEST_F(StarBarTest, ALevelLoadEmptiesTheBarAndResetsTheStars) {
  starBar->ResetForLevel({0.3f, 0.6f, 0.9f}, 1);
  starBar->_levelManager_OnStarProgressChanged(0.7f);
  // Three steps have been applied, 0.7 x 0.75 = 0.525, so the first star has popped and the fill
  // is still running when the next level loads.
  Step(2, kFrame);  // mid-fill
  starBar->ResetForLevel({0.2f, 0.5f, 0.8f}, 2);
  EXPECT_EQ(starBar->nextTresholdIndex(), 0);
  EXPECT_FLOAT_EQ(starBar->drawnProgress(), 0);
  Step(3, kFrame);  // the old fill does not come back
  EXPECT_FLOAT_EQ(DrawnWidth(), 0);
}

}  // namespace
