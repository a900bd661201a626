// The popups a level load queues: the rating request at the fourth level of the first episode, once
// per player, recorded as asked only when a rate popup is there to show it, and answered by a tap;
// the update popup as the level flow builds it from the configuration's latest version, tapped.
#include "level/flow/LevelSceneFixture.h"

#include <cstdlib>

#include "data/GameConfigManager.h"
#include "data/GameData.h"
#include "platform/device/Device.h"
#include "popups/ButtonBase.h"
#include "popups/PopupBase.h"
#include "popups/RatePopupController.h"
#include "popups/UpdatePopupController.h"
#include "wiring/ContainerManager.h"

namespace leveltest {
namespace {

class StartPopupsTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    // The store page is said in the log, not opened.
    deviceBefore = platform::device::Options();
    platform::device::DeviceOptions device = deviceBefore;
    device.headless = true;
    platform::device::Configure(device);
  }
  void TearDown() override {
    platform::device::Configure(deviceBefore);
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
  template <class Panel>
  Panel* PanelOf() {
    for (const auto& p : scene().popupManager->allPopups())
      if (auto* panel = dynamic_cast<Panel*>(p.get())) return panel;
    return nullptr;
  }

  platform::device::DeviceOptions deviceBefore;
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

TEST_F(StartPopupsTest, TheRatingAsTheFlowAsksForItOpensTheStoreAndCloses) {
  LoadLevel(4);
  auto* rate = PanelOf<RatePopupController>();
  ASSERT_NE(rate, nullptr);
  ASSERT_TRUE(StepUntil([&] { return rate->isVisible(); }, 120));
  testing_support::LogCapture log;
  TapCentreOf(rate->rateButton());
  Step(40);
  EXPECT_TRUE(log.Contains("open address market://details?id="));
  EXPECT_FALSE(rate->gameObject()->activeSelf());
  EXPECT_EQ(scene().popupManager->currentPopup(), nullptr);
}

// The level screen over a configuration file that announces a newer version than this build's (9.0
// against 1.x), optional or required.
class UpdatePopupFlowTest : public StartPopupsTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    char name[] = "/tmp/quobble-update-config-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    configFile = name;
    std::ifstream in(std::filesystem::path(QUOBBLE_SOURCE_RESOURCES) / "Configs/config_development.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = std::regex_replace(text, std::regex(R"("android_version": "[^"]*")"), R"("android_version": "9.0")");
    text = std::regex_replace(text, std::regex(R"("android_status": \d+)"),
                              std::string(R"("android_status": )") + (required() ? "1" : "0"));
    std::ofstream(configFile) << text;
    Config::GameConfigManager::SetConfigFile(configFile);
    StartPopupsTest::SetUp();
  }
  void TearDown() override {
    StartPopupsTest::TearDown();
    Config::GameConfigManager::SetConfigFile(std::nullopt);
    std::error_code ec;
    std::filesystem::remove(configFile, ec);
  }
  bool required() const { return GetParam(); }
  UpdatePopupController* popup() { return PanelOf<UpdatePopupController>(); }
  GameData* saved() { return gameData()->gameData(); }

  std::string configFile;
};

TEST_P(UpdatePopupFlowTest, TheLevelLoadOffersTheUpdateAndOnlyAnOptionalOneLetsThePlayerGo) {
  UpdatePopupController* update = popup();
  ASSERT_NE(update, nullptr);
  ASSERT_TRUE(StepUntil([&] { return update->isVisible(); }, 120)) << "the level load shows the update popup";
  EXPECT_EQ(scene().popupManager->currentPopup(), update);
  EXPECT_EQ(saved()->lastAskedUpdateVersion().value_or(""), "9.0");
  // A required update offers no way past it.
  EXPECT_EQ(update->laterButton()->gameObject()->activeInHierarchy(), !required());

  testing_support::LogCapture log;
  for (int tap = 0; tap < 2; ++tap) {
    TapCentreOf(update->updateButton());
    Step(40);
  }
  EXPECT_TRUE(log.Contains("open address market://details?id=")) << "the update button opens the store page";
  if (required()) {
    EXPECT_TRUE(update->gameObject()->activeSelf()) << "a required update stays over the level after its button";
    EXPECT_EQ(scene().popupManager->currentPopup(), update);
  } else {
    EXPECT_FALSE(update->gameObject()->activeSelf()) << "an optional update closes with its update button";
    EXPECT_EQ(scene().popupManager->currentPopup(), nullptr);
  }
}

TEST_P(UpdatePopupFlowTest, ALaterLoadOffersARequiredUpdateAgainAndAnOptionalOneNever) {
  ASSERT_TRUE(StepUntil([&] { return popup()->isVisible(); }, 120));
  if (!required()) {
    TapCentreOf(popup()->laterButton());
    Step(40);
    EXPECT_EQ(scene().popupManager->currentPopup(), nullptr) << "later closes an optional update";
  }
  platform::SceneManager::LoadSceneNow(kSceneName);
  Step(60);
  EXPECT_EQ(popup()->gameObject()->activeSelf(), required());
}

INSTANTIATE_TEST_SUITE_P(OptionalOrRequired, UpdatePopupFlowTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Required" : "Optional"; });

}  // namespace
}  // namespace leveltest
