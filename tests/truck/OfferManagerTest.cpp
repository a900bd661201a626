// The offer manager in the headless level screen: the truck held for the level, presenting with and
// without the fade, the offers prepared from the episode, claims and the close.
#include "truck/TruckSceneFixture.h"

#include "frame/TransitionCanvas.h"
#include "platform/render/Camera.h"

namespace trucktest {
namespace {

int TrucksUnder(platform::Transform* root) {
  int count = 0;
  for (platform::Transform* child : root->children())
    if (child->gameObject()->name() == "Truck" && !child->gameObject()->IsDestroyPending()) ++count;
  return count;
}

class OfferManagerTest : public TruckSceneTest {
 protected:
  // Passes levels until the one before an offer is current.
  void PlayUpToLevelBeforeOffer() {
    for (int i = 0; i < 50 && !episode()->hasOfferAfterLevel(); ++i) gameData()->LevelPassed();
    ASSERT_TRUE(episode()->hasOfferAfterLevel());
  }
  void LoadLevel() {
    scene().levelManager->OnLevelLoadStart.Invoke();
    Step();
  }
  platform::Transform* root() { return offers()->_root.get(); }
};

TEST_F(OfferManagerTest, TheLevelBeforeAnOfferHoldsOneHiddenTruckAndOthersNone) {
  ASSERT_FALSE(episode()->hasOfferAfterLevel());
  LoadLevel();
  EXPECT_EQ(TrucksUnder(root()), 0);

  PlayUpToLevelBeforeOffer();
  LoadLevel();
  EXPECT_EQ(TrucksUnder(root()), 1);
  EXPECT_FALSE(root()->gameObject()->activeSelf());
  // Failing the level and replaying it loads it twice more.
  LoadLevel();
  LoadLevel();
  EXPECT_EQ(TrucksUnder(root()), 1);

  // Won: the offer is queued and the truck is kept for it; once settled, the next level holds none.
  gameData()->LevelPassed();
  ASSERT_TRUE(gameData()->ShouldPresentOffer());
  LoadLevel();
  EXPECT_EQ(TrucksUnder(root()), 1);
  gameData()->OfferPresented();
  ASSERT_FALSE(episode()->hasOfferAfterLevel());
  LoadLevel();
  EXPECT_EQ(TrucksUnder(root()), 0);
}

TEST_F(OfferManagerTest, PresentingWithoutTheFadeShowsTheViewAtOnceInPlaceOfTheLevel) {
  platform::render::Camera* levelCamera = scene().camera.get();
  offers()->PresentOffer(episode(), false);
  EXPECT_TRUE(root()->gameObject()->activeSelf());
  EXPECT_FALSE(levelCamera->enabled());
  offers()->CloseOffer();
  // Closing fades over the truck first: the level is not uncovered as it was left.
  EXPECT_TRUE(root()->gameObject()->activeSelf());
  // The visit ends once the fade covers the truck.
  ASSERT_TRUE(StepUntil([&] { return !offers()->presenting(); }, 120));
  EXPECT_FALSE(root()->gameObject()->activeSelf());
  EXPECT_TRUE(levelCamera->enabled());
}

TEST_F(OfferManagerTest, PresentingWithTheFadeWaitsForTheOpaqueScreen) {
  auto* fade = platform::FindObjectOfType<TransitionCanvas>(true);
  ASSERT_NE(fade, nullptr);
  int presented = 0;
  offers()->OnTruckScenePresented.Add(offers(), [&presented] { ++presented; });
  offers()->PresentOffer(episode(), true);
  Step();
  EXPECT_FALSE(root()->gameObject()->activeSelf());
  EXPECT_EQ(presented, 0);
  ASSERT_TRUE(StepUntil([&] { return root()->gameObject()->activeSelf(); }, 240));
  EXPECT_EQ(presented, 1);
  EXPECT_TRUE(StepUntil([&] { return fade->alpha() == 0 && !fade->fading(); }, 240));
}

// Between the truck and the next level the screen shows the truck or the opaque fade, never the
// level as it was left (its level-end panel flashed back with the old money).
TEST_F(OfferManagerTest, ClosingNeverUncoversTheLevelAsItWasLeft) {
  auto* fade = platform::FindObjectOfType<TransitionCanvas>(true);
  ASSERT_NE(fade, nullptr);
  offers()->PresentOffer(episode(), true);
  ASSERT_TRUE(StepUntil([&] { return root()->gameObject()->activeSelf() && fade->alpha() == 0; }, 240));
  ASSERT_NE(InfoText::instance.get(), nullptr);
  InfoText::instance->Show(InfoText::Type::NoRewarded);
  offers()->CloseOffer();
  offers()->CloseOffer();  // a second tap while the fade runs changes nothing
  int frames = 0, uncovered = 0, ended = 0;
  offers()->OnTruckSceneEnded.Add(offers(), [&ended] { ++ended; });
  while (offers()->presenting() && frames++ < 240) {
    Step();
    if (!root()->gameObject()->activeSelf() && fade->alpha() < 1) ++uncovered;
  }
  EXPECT_FALSE(offers()->presenting());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(uncovered, 0);
  EXPECT_EQ(fade->alpha(), 1.0f) << "the level that follows fades in from the covered screen";
  EXPECT_FALSE(InfoText::instance->visible()) << "the truck's toast does not follow into the level";
}

TEST_F(OfferManagerTest, PreparingRecordsTheOfferedFoodsAndRestartsTheWatchCount) {
  episode()->DidWatchRewarded();
  episode()->DidWatchRewarded();
  const std::vector<std::string> locked = LockedIds();
  ASSERT_GE(locked.size(), 3u);
  Present();
  EXPECT_EQ(episode()->timesWatchedRewardedAfterOffer(), 0);
  const auto& offered = episode()->offeredFoodIds();
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(std::find(offered.begin(), offered.end(), locked[i]), offered.end()) << locked[i];
  EXPECT_EQ(Card(0)->itemId(), locked[0]);
  EXPECT_EQ(Card(2)->itemId(), locked[2]);
  EXPECT_TRUE(Card(2)->offerItem()->isRewarded);
}

TEST_F(OfferManagerTest, AClaimUnlocksTheFoodAndSettlesTheQueuedOffer) {
  gameData()->gameData()->OfferSceneStateChanged(true);
  ASSERT_TRUE(gameData()->ShouldPresentOffer());
  Present();
  const std::string id = Card(0)->itemId();
  offers()->ItemClaimed(*Card(0)->offerItem(), false);
  EXPECT_FALSE(gameData()->ShouldPresentOffer());
  EXPECT_EQ(LockedIds().front() == id, false);
  bool unlocked = false;
  for (const auto& unlock : episode()->unlockedFoods()) unlocked |= unlock.foodId() == id;
  EXPECT_TRUE(unlocked);
}

TEST_F(OfferManagerTest, AQueuedOfferPreparesTheTruckAndClosingSettlesIt) {
  gameData()->gameData()->OfferSceneStateChanged(true);
  LoadLevel();
  EXPECT_EQ(TrucksUnder(root()), 1);
  int ended = 0;
  offers()->OnTruckSceneEnded.Add(offers(), [&ended] { ++ended; });
  Present();
  offers()->CloseOffer();
  EXPECT_EQ(ended, 0);
  // The visit ends once the fade covers the truck.
  ASSERT_TRUE(StepUntil([&] { return !offers()->presenting(); }, 120));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(gameData()->ShouldPresentOffer());
}

}  // namespace
}  // namespace trucktest
