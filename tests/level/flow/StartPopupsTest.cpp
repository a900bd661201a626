// The popups a level load queues: the rating request at the fourth level of the first episode, once
// per player, and recorded as asked only when a rate popup is there to show it.
#include "level/flow/LevelSceneFixture.h"

#include "data/GameData.h"
#include "wiring/ContainerManager.h"
#include "popups/PopupBase.h"

namespace leveltest {
namespace {

class StartPopupsTest : public LevelSceneTest {
 protected:
  void TearDown() override {
    LevelSceneTest::TearDown();
    WithoutPopup().reset();
  }
  GameDataManager* gameData() { return ContainerManager::MainContainer->Resolve<GameDataManager>(); }
  // Passes levels until the current one is `level`, then loads the level screen afresh, without
  // the food truck.
  void LoadLevel(int level) {
    while (gameData()->episodeProgress()->currentLevel() < level) gameData()->LevelPassed();
    // A food truck due at the load would come first, and the popups with the load after it.
    gameData()->gameData()->OfferSceneStateChanged(false);
    platform::SceneManager::LoadSceneNow(kSceneName);
    Step(3);
  }
  PopupType Showing() {
    PopupBase* current = scene().popupManager->currentPopup();
    return current ? current->type() : PopupType::Success;
  }
};

TEST_F(StartPopupsTest, TheFourthLevelAsksForARatingOnce) {
  const struct {
    int level;
    bool asks;
  } loads[] = {{3, false}, {4, true}, {4, false}, {5, false}};
  for (const auto& load : loads) {
    SCOPED_TRACE(load.level);
    LoadLevel(load.level);
    const bool showing = scene().popupManager->currentPopup() && Showing() == PopupType::Rate;
    EXPECT_EQ(showing, load.asks);
    if (load.level >= 4) EXPECT_TRUE(gameData()->gameData()->askedToRate());
    else EXPECT_FALSE(gameData()->gameData()->askedToRate());
  }
}

TEST_F(StartPopupsTest, ARatingThatCannotBeShownIsNotRecordedAsAsked) {
  // This screen has no rate popup.
  WithoutPopup() = PopupType::Rate;
  testing_support::LogCapture log;
  LoadLevel(4);
  EXPECT_EQ(scene().popupManager->currentPopup(), nullptr);
  EXPECT_FALSE(gameData()->gameData()->askedToRate());
  EXPECT_TRUE(log.Contains("no Rate panel"));
  WithoutPopup().reset();
  LoadLevel(4);
  EXPECT_EQ(Showing(), PopupType::Rate);
  EXPECT_TRUE(gameData()->gameData()->askedToRate());
}

}  // namespace
}  // namespace leveltest
