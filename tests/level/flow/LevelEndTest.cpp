// What follows the level end: the failure and success popups with their paths, the reload in place
// behind the fade, and the new episode after an episode's last level.
#include <sqlite3.h>

#include "ads/AdManager.h"
#include "analytics/AnalyticsManager.h"
#include "data/Constants.h"
#include "frame/TransitionCanvas.h"
#include "level/flow/LevelSceneFixture.h"
#include "platform/device/Device.h"
#include "popups/ButtonBase.h"
#include "popups/FailPopupController.h"
#include "popups/LevelEndPopupRequests.h"
#include "popups/PopupBase.h"
#include "popups/SuccessPopupController.h"
#include "platform/ui/Text.h"

namespace leveltest {
namespace {

// Shared steps for the tests below: Play runs the loaded level to its end, Showing waits for the
// popup that follows, and ReloadedInPlace waits for the next load behind the fade. Tests note
// loads before an action and compare afterwards, because the counter runs on through the whole
// test.
class LevelEndTest : public LevelSceneTest {
 protected:
  // The base set-up comes first because it builds the scene whose objects are used here. A load
  // that happens during it is not counted, as the listener is added afterwards.
  void SetUp() override {
    LevelSceneTest::SetUp();
    gameData = platform::FindObjectOfType<GameDataManager>(true);
    scene().popupManager->OnPopupPresented.Add([this](PopupType type) { presented.push_back(type); });
    level().OnLevelLoadStart.Add([this] { ++loads; });
  }
  LevelManager& level() { return *scene().levelManager; }

  // Drops every wanted food that is unlocked. Locked foods are passed over, so a careful play can
  // still leave items missing. An accepted drop lowers the line's count, which ends the inner
  // loop; the running order is asked for again each time because a drop can complete it. The
  // shared pointer keeps the order's lines alive when that happens.
  void DeliverWantedItems() {
    OrderManager& orders = *scene().orderManager;
    auto order = orders.currentOrder();
    if (!order || !orders.orderRunning()) return;
    for (const auto& line : order->orderItems())
      while (line->count > 0 && line->foodItem->unlocked && orders.orderRunning()) scene().dropTarget->TryToDrop(line->foodItem);
  }
  // Plays the loaded level to its end.
  bool Play(bool careful) {
    level().PlayTapped();
    int ended = 0;
    // The listener writes to a local variable, so it has to be removed before returning.
    auto token = level().OnLevelEnded.Add([&] { ++ended; });
    // At most 20000 frames of 0.05 s, or 1000 s of game time, so a level that never ends fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 20000 && !ended; ++frame) {
      // Without deliveries the orders run out unfilled and the level is failed.
      if (careful) DeliverWantedItems();
      Step(1, 0.05f);
    }
    level().OnLevelEnded.Remove(token);
    // Exactly one end: a level that reports its end twice in one frame fails here too.
    return ended == 1;
  }
  // The request of the panel showing, once its entrance has ended.
  template <class Request>
  std::shared_ptr<Request> Showing(PopupType type) {
    // Stays null when the popup does not become visible within 600 frames or carries another kind
    // of request. Some callers ignore the result and use the call only to wait until the panel can
    // be closed.
    std::shared_ptr<Request> request;
    StepUntil(
        [&] {
          PopupBase* panel = scene().popupManager->currentPopup();
          if (!panel || panel->type() != type || !panel->isVisible()) return false;
          request = std::dynamic_pointer_cast<Request>(panel->request());
          return request != nullptr;
        },
        600);
    return request;
  }
  bool ReloadedInPlace(int loadsBefore) {
    // Both conditions are needed. Right after the button the fade may not have begun, so "not
    // fading" alone would pass too early; the load itself happens while the screen is still
    // covered, so the count alone would too.
    return StepUntil([&] { return loads > loadsBefore && !FindObjectOfTypeTransition()->fading(); }, 600);
  }
  static TransitionCanvas* FindObjectOfTypeTransition() { return platform::FindObjectOfType<TransitionCanvas>(true); }

  // The saved game data as the disk holds it (another connection sees only what was flushed).
  std::string GameDataOnDisk() const {
    // Every failure, from a missing file to a missing row, ends in an empty text, which no search
    // for a level can match.
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2((data_folder() / "store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'game_data'", -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      // The column's text belongs to the statement, so it is copied into the string before this.
      // Finalizing a null statement does nothing, which covers a failed prepare.
      sqlite3_finalize(statement);
    }
    // Outside the success branch because SQLite can hand out a connection even when opening fails,
    // and that one has to be closed as well.
    sqlite3_close(db);
    return text;
  }
  std::filesystem::path data_folder() const { return LevelSceneTest::data->path; }
  // Whether a text of the popup on screen reads exactly this.
  bool PopupShowsText(const std::string& wanted) {
    PopupBase* panel = scene().popupManager->currentPopup();
    if (!panel) return false;
    // Compares the whole text, so "12" does not match "120".
    for (auto* text : panel->GetComponentsInChildren<platform::ui::Text>())
      if (text->text() == wanted) return true;
    return false;
  }

  // Unlike the overload with a popup type, this one does not wait. It gives the panel showing
  // right now, or null if it is of another class, so call it after the waiting one.
  template <class Panel>
  Panel* Showing() const {
    return dynamic_cast<Panel*>(Built().popupManager->currentPopup());
  }

  GameDataManager* gameData = nullptr;
  std::vector<PopupType> presented;
  // Level loads begun since the set-up ended.
  int loads = 0;
};

TEST_F(LevelEndTest, TryingAgainAfterAFailureReloadsTheSameLevelBehindTheFade) {
  const int levelBefore = gameData->episodeProgress()->currentLevel();
  auto firstLevel = level().levelData();
  ASSERT_TRUE(Play(false));
  auto fail = Showing<FailPopupRequest>(PopupType::Fail);
  ASSERT_NE(fail, nullptr);
  EXPECT_FALSE(fail->shouldDismiss());

  const int loadsBefore = loads;
  scene().popupManager->currentPopup()->OnCloseClicked();
  // One frame is enough for the fade to begin but must not yet start the load; otherwise the
  // player would see the level being swapped.
  Step();
  EXPECT_TRUE(FindObjectOfTypeTransition()->fading()) << "the screen fades out first";
  EXPECT_EQ(loads, loadsBefore);
  ASSERT_TRUE(ReloadedInPlace(loadsBefore));

  // Waiting only proved that there was at least one load; this rules out a second.
  EXPECT_EQ(loads, loadsBefore + 1);
  EXPECT_NE(level().levelData(), firstLevel) << "a new level is generated";
  EXPECT_EQ(gameData->episodeProgress()->currentLevel(), levelBefore);
  // The new level waits for the play tap again, with nothing delivered yet.
  EXPECT_FALSE(level().startedLevel());
  EXPECT_EQ(level().orderItemsDropped(), 0);
  EXPECT_EQ(scene().characterManager->characters().size(), level().orders().size());
  // Read through a second connection, since the game's own would also show data that has not
  // reached the disk.
  EXPECT_NE(GameDataOnDisk().find("\"currentLevel\":" + std::to_string(levelBefore)), std::string::npos)
      << "the store is flushed with the reload";
  EXPECT_EQ(scene().popupManager->currentPopup(), nullptr);
}

TEST_F(LevelEndTest, SkippingTheDoubledRewardKeepsTheSingleMoneyAndLoadsTheNextLevel) {
  const float moneyBefore = gameData->moneyAmount();
  // Summed before playing, because deliveries count the order lines down.
  const float earned = UnlockedItemsOf(level().orders()).price;
  ASSERT_TRUE(Play(true));
  auto success = Showing<SuccessPopupRequest>(PopupType::Success);
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(success->moneyAmount(), static_cast<int>(earned));
  EXPECT_TRUE(PopupShowsText(std::to_string(static_cast<int>(earned))));
  // The single reward is credited by the time the popup shows, before a button is pressed.
  // Skipping must therefore add nothing.
  EXPECT_NEAR(gameData->moneyAmount(), moneyBefore + earned, 1e-3);

  const int loadsBefore = loads;
  // Raised on the request itself, without a tap on the panel.
  success->OnCloseClicked.Invoke();  // the skip button
  EXPECT_FALSE(success->buttonsEnabled());
  ASSERT_TRUE(ReloadedInPlace(loadsBefore));
  EXPECT_NEAR(gameData->moneyAmount(), moneyBefore + earned, 1e-3) << "credited once";
  EXPECT_EQ(gameData->episodeProgress()->currentLevel(), 2);
}

// Prices from a served configuration may have fractions: the level credits the exact sum, and the
// success popup shows it cut toward zero (at 2.99 an item, n items make 2.99 n: n * 3 - 1 shown for
// every level of up to a hundred items, where rounding would show n * 3).
TEST_F(LevelEndTest, WithFractionalPricesThePopupShowsTheSumCutTowardZeroAndTheExactSumIsCredited) {
  // The orders refer to these same food objects, so the new price has to be set before the orders
  // are summed on the next lines.
  for (const auto& food : *level().levelData()->foodItems()) food->price = 2.99f;
  const float moneyBefore = gameData->moneyAmount();
  const UnlockedItems items = UnlockedItemsOf(level().orders());
  ASSERT_GT(items.count, 0);
  // Keeps the formula below valid: 101 items make 301.99, cut to 301, while 101 * 3 - 1 would give
  // 302.
  ASSERT_LT(items.count, 100);
  // For 4 items the sum is 11.96 and the popup shows 11, which is 4 * 3 - 1.
  const int shown = items.count * 3 - 1;
  ASSERT_TRUE(Play(true));
  auto success = Showing<SuccessPopupRequest>(PopupType::Success);
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(success->moneyAmount(), shown) << items.count << " items at 2.99";
  EXPECT_TRUE(PopupShowsText(std::to_string(shown))) << "the amount on the panel";
  // The amount is cut first and doubled afterwards: 4 items give 2 * 11 = 22, although twice 11.96
  // would be cut to 23.
  EXPECT_TRUE(PopupShowsText(std::to_string(2 * shown))) << "the doubled amount on the claim button";
  EXPECT_NEAR(gameData->moneyAmount(), moneyBefore + 2.99f * static_cast<float>(items.count), 1e-3)
      << "the fraction is kept in the stored money";
}

TEST_F(LevelEndTest, ClaimingTheDoubleWithoutAnAdvertisementShowsTheToastAndKeepsThePopup) {
  ASSERT_TRUE(Play(true));
  auto success = Showing<SuccessPopupRequest>(PopupType::Success);
  ASSERT_NE(success, nullptr);
  // With a new food the claim button does not ask for the doubled reward, so the rest of the test
  // would check something else.
  ASSERT_FALSE(success->hasNewFood());
  // Taken while the popup shows, so the single reward is already in it and the claim must not
  // change it.
  const float money = gameData->moneyAmount();
  const int loadsBefore = loads;
  success->OnClaimClicked.Invoke();
  Step(120);
  EXPECT_TRUE(success->buttonsEnabled()) << "the popup stays usable";
  EXPECT_EQ(scene().popupManager->currentPopup()->type(), PopupType::Success);
  EXPECT_EQ(loads, loadsBefore);
  EXPECT_FLOAT_EQ(gameData->moneyAmount(), money);
}

TEST_F(LevelEndTest, WinningAnEpisodesLastLevelPresentsTheNewEpisodeAndReloadsTheGameScene) {
  auto episode = gameData->episodeProgress();
  // Copied, because the current progress belongs to another episode once the last level is won.
  const std::string firstEpisode = episode->episodeId();
  while (episode->currentLevel() < episode->levelCount()) episode->LevelPassed();
  // The short development episode ends at level 4, where the game would ask for a rating first.
  gameData->gameData()->AskedToRate();
  // A failed try reloads in place, at the episode's last level.
  ASSERT_TRUE(Play(false));
  // Only waits for the panel, which the close call below needs.
  Showing<FailPopupRequest>(PopupType::Fail);
  int loadsBefore = loads;
  scene().popupManager->currentPopup()->OnCloseClicked();
  ASSERT_TRUE(ReloadedInPlace(loadsBefore));
  // LevelPassed moved the progress but not the level already loaded. The reload brings the two
  // together, so the next win really is the last level's.
  ASSERT_EQ(level().levelData()->level(), episode->levelCount());

  ASSERT_TRUE(Play(true));
  auto success = Showing<SuccessPopupRequest>(PopupType::Success);
  ASSERT_NE(success, nullptr);
  // The episode changes with the win itself, while the success popup is still up.
  ASSERT_NE(gameData->episodeProgress()->episodeId(), firstEpisode) << "winning the last level starts the next episode";
  success->OnCloseClicked.Invoke();
  auto next = Showing<NewEpisodePopupRequest>(PopupType::NewEpisode);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next->episodeData(), nullptr);
  // The popup must describe the episode that has just become current, not the one finished.
  EXPECT_EQ(next->episodeData()->episodeId(), gameData->episodeProgress()->episodeId());
  EXPECT_FALSE(next->shouldDismiss());

  scene().popupManager->currentPopup()->OnCloseClicked();  // play
  EXPECT_FALSE(next->buttonsEnabled());
  // This path loads a scene instead of reloading the level in place, so the test waits for the
  // scene's name and not for the load counter.
  EXPECT_TRUE(StepUntil([] { return platform::SceneManager::GetActiveScene() &&
                                    platform::SceneManager::GetActiveScene()->name() == "Game"; },
                        600))
      << "the Game scene is loaded anew for the next episode";
}

// The level's end as analytics hears it (queued: no analytics SDK runs here), with the values the
// test counts itself: the items the orders ask for, the foods refused, the prices delivered.
class LevelEndEventsTest : public LevelEndTest {
 protected:
  // Plays the loaded level to its end: one refused food per order (a food the order does not want),
  // and, when careful, every wanted unlocked item.
  bool PlayWithOneRefusalPerOrder(bool careful, int& refused) {
    level().PlayTapped();
    int ended = 0;
    auto token = level().OnLevelEnded.Add([&] { ++ended; });
    // Remembers the order that has had its turn, so each gets one refusal at most however many
    // frames it runs.
    std::shared_ptr<Order> refusedIn;
    OrderManager& orders = *scene().orderManager;
    for (int frame = 0; frame < 20000 && !ended; ++frame) {
      auto order = orders.currentOrder();
      if (order && orders.orderRunning() && order != refusedIn) {
        refusedIn = order;
        // Takes the first food that no line of the order asks for. When the order wants every food
        // of the level, nothing is dropped and the count stays as it was.
        for (const auto& food : *level().levelData()->foodItems()) {
          bool wanted = false;
          for (const auto& line : order->orderItems()) wanted = wanted || line->foodItem->id() == food->id();
          if (wanted) continue;
          EXPECT_FALSE(scene().dropTarget->TryToDrop(food));
          ++refused;
          break;
        }
      }
      // After the refusal, because the deliveries can complete the order within the same frame and
      // leave nothing to refuse it.
      if (careful) DeliverWantedItems();
      Step(1, 0.05f);
    }
    level().OnLevelEnded.Remove(token);
    return ended == 1;
  }
  // The latest queued event of that name, or null when there is none or analytics is not set up.
  // The pointer leads into the queue, so read it before stepping on.
  static const Helpers::AnalyticsManager::EventQueuController::EventQueue* Queued(const std::string& name) {
    auto* analytics = Helpers::AnalyticsManager::AnalyticsManager::instance;
    if (!analytics) return nullptr;
    const Helpers::AnalyticsManager::EventQueuController::EventQueue* found = nullptr;
    for (const auto& event : analytics->eventQueue().queuedEvents())
      if (event.EventName == name) found = &event;
    return found;
  }
  // In the order they were added, so comparing the names also checks their order.
  static std::vector<std::string> NamesOf(const Helpers::AnalyticsManager::EventQueuController::EventQueue& event) {
    std::vector<std::string> names;
    for (const auto& p : event.Parameters) names.push_back(p.Id);
    return names;
  }
  // Null when the event has no parameter of that name.
  static const Helpers::AnalyticsManager::AnalyticsParameter* ParamOf(
      const Helpers::AnalyticsManager::EventQueuController::EventQueue& event, const std::string& name) {
    for (const auto& p : event.Parameters)
      if (p.Id == name) return &p;
    return nullptr;
  }
  // Counts what is still open, locked foods included, so it gives the level's total only before
  // the first delivery.
  int ItemsOfTheLevel() {
    int items = 0;
    for (const auto& order : level().orders())
      for (const auto& line : order->orderItems()) items += line->count;
    return items;
  }
};

TEST_F(LevelEndEventsTest, AFailedLevelReportsItsRefusalsAndItsItems) {
  ASSERT_NE(Helpers::AnalyticsManager::AnalyticsManager::instance, nullptr);
  // The expected values are taken before playing, since the level's end and the deliveries can
  // change what they are read from.
  const int levelIndex = gameData->episodeProgress()->totalLevelIndex();
  const int items = ItemsOfTheLevel();
  int refused = 0;
  ASSERT_TRUE(PlayWithOneRefusalPerOrder(false, refused));
  // More than one refusal is needed to tell a real count from a mere flag.
  ASSERT_GT(refused, 1);
  const auto* fail = Queued("level_fail");
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(NamesOf(*fail), (std::vector<std::string>{"user_id", "apps_flyer_id", "game_session_id", "level_index",
                                                      "episode_id", "current_money", "star_progression",
                                                      "wrong_order", "total_order", "config_version"}));
  EXPECT_EQ(ParamOf(*fail, "level_index")->Integer, levelIndex);
  EXPECT_EQ(ParamOf(*fail, "wrong_order")->Integer, refused);
  EXPECT_EQ(ParamOf(*fail, "total_order")->Integer, items);
  // Nothing was delivered, so the progression is exactly zero and needs no tolerance.
  EXPECT_EQ(ParamOf(*fail, "star_progression")->Float, 0.0f);
  EXPECT_EQ(ParamOf(*fail, "episode_id")->String, gameData->episodeProgress()->episodeId());
  EXPECT_EQ(Queued("level_complete"), nullptr);
}

TEST_F(LevelEndEventsTest, AWonLevelReportsItsMoneyStarsRefusalsAndItems) {
  // Read before the win, which moves the progress on; the event has to name the level just played.
  const int levelIndex = gameData->episodeProgress()->totalLevelIndex();
  const int items = ItemsOfTheLevel();
  const UnlockedItems delivered = UnlockedItemsOf(level().orders());
  // Only unlocked items can be delivered, but the share is of all items: 8 delivered out of 10
  // give 0.8.
  const float share = static_cast<float>(delivered.count) / static_cast<float>(items);
  int stars = 0;
  // One star for each threshold reached, the exact value included. With thresholds of 0.5, 0.7 and
  // 0.9, a share of 0.8 makes two stars.
  for (float threshold : level().levelData()->starTresholds()) stars += share >= threshold;
  int refused = 0;
  ASSERT_TRUE(PlayWithOneRefusalPerOrder(true, refused));
  ASSERT_GT(stars, 0);
  const auto* complete = Queued("level_complete");
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(NamesOf(*complete), (std::vector<std::string>{"user_id", "apps_flyer_id", "game_session_id",
                                                          "level_index", "episode_id", "current_money", "money_gained",
                                                          "star_gained", "star_progression", "wrong_order",
                                                          "total_order", "config_version"}));
  EXPECT_EQ(ParamOf(*complete, "level_index")->Integer, levelIndex);
  // Cut toward zero, like the amount on the success popup.
  EXPECT_EQ(ParamOf(*complete, "money_gained")->Integer, static_cast<int>(delivered.price));
  EXPECT_EQ(ParamOf(*complete, "star_gained")->Integer, stars);
  // The value is optional; the fallback of -1 can never equal a share, so a missing one fails the
  // check.
  EXPECT_FLOAT_EQ(ParamOf(*complete, "star_progression")->Float.value_or(-1), share);
  EXPECT_EQ(ParamOf(*complete, "wrong_order")->Integer, refused);
  EXPECT_EQ(ParamOf(*complete, "total_order")->Integer, items);
  EXPECT_EQ(Queued("level_fail"), nullptr);
}

// The level-end popups as the level flow builds them, answered by taps on their buttons: the success
// popup stays up while the money flies to the counter (and, at an episode's end, gives way to the new
// episode), and trying again after a failure reloads the level.
TEST_F(LevelEndTest, TappingTheLevelEndButtonsLeadsOnAsTheFlowBuiltThem) {
  auto episode = gameData->episodeProgress();
  while (episode->currentLevel() < episode->levelCount()) episode->LevelPassed();
  // Marks the rating question as already asked, so that it cannot come between the popups expected
  // here.
  gameData->gameData()->AskedToRate();
  ASSERT_TRUE(Play(false));
  ASSERT_NE(Showing<FailPopupRequest>(PopupType::Fail), nullptr);
  int loadsBefore = loads;
  // Goes through a real tap, so the button's place and wiring are checked too. The line before has
  // waited for the panel, which this overload of Showing does not do.
  TapCentreOf(Showing<FailPopupController>()->tryButton());
  ASSERT_TRUE(ReloadedInPlace(loadsBefore)) << "try again reloads the level";
  EXPECT_EQ(scene().popupManager->currentPopup(), nullptr);

  ASSERT_TRUE(Play(true));
  auto request = Showing<SuccessPopupRequest>(PopupType::Success);
  ASSERT_NE(request, nullptr);
  auto* success = Showing<SuccessPopupController>();
  ASSERT_NE(success, nullptr);
  // A new food is claimed as it is; without one, skip takes the single money (it shows after a while).
  ButtonBase* onward = request->hasNewFood() ? success->claimButton() : success->skipButton();
  // The skip button appears later than the panel, and a tap before that would hit nothing.
  ASSERT_TRUE(StepUntil([&] { return onward->gameObject()->activeInHierarchy(); }, 600));
  TapCentreOf(onward);
  EXPECT_FALSE(request->buttonsEnabled()) << "the button was tapped";
  // Up while the money is claimed; then the next episode's popup follows.
  bool claimed = false, stayedUp = true;
  // The listener writes to a local variable and is removed after the wait, before that variable
  // goes out of scope.
  auto token = scene().popupManager->OnMoneyClaimAnimEnded.Add([&] { claimed = true; });
  const bool next = StepUntil(
      [&] {
        PopupBase* current = scene().popupManager->currentPopup();
        if (current && current->type() == PopupType::NewEpisode) return true;
        // Judged frame by frame, and only until the money is claimed. After that the success panel
        // is free to go, and the gap before the next popup must not count against it.
        if (!claimed) stayedUp = stayedUp && current == success && success->gameObject()->activeSelf();
        return false;
      },
      600);
  scene().popupManager->OnMoneyClaimAnimEnded.Remove(token);
  EXPECT_TRUE(claimed);
  EXPECT_TRUE(stayedUp) << "the success popup left before its money was claimed";
  EXPECT_TRUE(next) << "the new episode's popup follows the last level's success";
}

TEST_F(LevelEndTest, AWonLevelBeforeAnOfferLeadsToTheTruckAndItsCloseToTheNextLevel) {
  auto episode = gameData->episodeProgress();
  // The moves below go one level ahead at most, so an offer has to follow level 1 or level 2.
  ASSERT_TRUE(episode->hasOfferAfterLevel() || episode->GetOfferIndexOfLevel(2) != -1);
  // Move on to the level an offer follows.
  if (!episode->hasOfferAfterLevel()) {
    // Moves only the progress; the level on the counter is still the old one. Failing it and
    // closing the popup loads the one before the offer.
    episode->LevelPassed();
    ASSERT_TRUE(Play(false));
    Showing<FailPopupRequest>(PopupType::Fail);
    const int before = loads;
    scene().popupManager->currentPopup()->OnCloseClicked();
    ASSERT_TRUE(ReloadedInPlace(before));
  }
  ASSERT_TRUE(episode->hasOfferAfterLevel());
  ASSERT_TRUE(Play(true));
  auto success = Showing<SuccessPopupRequest>(PopupType::Success);
  ASSERT_NE(success, nullptr);
  const int loadsBefore = loads;
  success->OnCloseClicked.Invoke();
  ASSERT_TRUE(StepUntil([&] { return level().presentingOffer(); }, 600)) << "the truck after the claim animation";
  // The level announces the offer first and the offer manager presents it later, so each has its
  // own wait.
  ASSERT_TRUE(StepUntil([&] { return scene().offerManager->presenting(); }, 600));
  // The truck comes on top of the finished level. The next one is loaded only when the offer is
  // closed.
  EXPECT_EQ(loads, loadsBefore);

  scene().offerManager->CloseOffer();
  ASSERT_TRUE(ReloadedInPlace(loadsBefore));
  EXPECT_FALSE(level().presentingOffer());
  EXPECT_FALSE(scene().characterManager->characters().empty()) << "the next level is played with customers";
}

TEST_F(LevelEndTest, ALevelLoadedWithAnOfferQueuedShowsTheTruckWithoutCustomers) {
  auto episode = gameData->episodeProgress();
  while (!episode->hasOfferAfterLevel()) episode->LevelPassed();
  gameData->LevelPassed();  // queues the offer
  ASSERT_TRUE(gameData->ShouldPresentOffer());
  // A reload loads the level with the offer queued.
  ASSERT_TRUE(Play(false));
  Showing<FailPopupRequest>(PopupType::Fail);
  const int before = loads;
  scene().popupManager->currentPopup()->OnCloseClicked();
  // Waits for the load alone, not for the end of the fade, because the offer has to be there from
  // the load on.
  ASSERT_TRUE(StepUntil([&] { return loads > before; }, 600));
  EXPECT_TRUE(level().presentingOffer());
  EXPECT_TRUE(scene().characterManager->characters().empty()) << "no customers while the truck shows";

  // A second for the truck to be presented before it is closed.
  Step(60);
  scene().offerManager->CloseOffer();
  // The reload that brought the truck is already counted, so only a second one satisfies this
  // wait.
  ASSERT_TRUE(ReloadedInPlace(before + 1));
  EXPECT_FALSE(level().presentingOffer());
  EXPECT_FALSE(scene().characterManager->characters().empty());
}

// With the simulated advertisement network, whose full-screen overlay has Complete and Skip.
class DoubledRewardTest : public LevelEndTest {
 protected:
  // The provider and the identifier are set before the base set-up, so the scene is built with
  // both already in place. The old values are kept because these settings are global and would
  // reach the tests that follow.
  void SetUp() override {
    previous = Ads::AdManager::providerKind();
    Ads::AdManager::SetProviderKind(Ads::AdManager::ProviderKind::Editor);
    // The game's own identifier: a development build under another shows no ads.
    deviceBefore = platform::device::Options();
    auto device = deviceBefore;
    device.appIdentifier = Constants::ApplicationIdentifier;
    platform::device::Configure(device);
    LevelEndTest::SetUp();
  }
  // The scene goes first, still under the settings it was built with; only then are the old ones
  // put back.
  void TearDown() override {
    LevelEndTest::TearDown();
    Ads::AdManager::SetProviderKind(previous);
    platform::device::Configure(deviceBefore);
  }
  // The whole set of options, so restoring brings back more than the identifier changed here.
  platform::device::DeviceOptions deviceBefore;
  // Wins the level and asks for the doubled reward.
  std::shared_ptr<SuccessPopupRequest> ClaimDouble() {
    // Null when the level is not won, the popup does not come, or it offers a new food, for which
    // no advertisement would be shown.
    if (!Play(true)) return nullptr;
    auto success = Showing<SuccessPopupRequest>(PopupType::Success);
    if (!success || success->hasNewFood()) return nullptr;
    success->OnClaimClicked.Invoke();
    Step(30);  // the advertisement is on screen
    return success;
  }
  Ads::AdManager::ProviderKind previous = Ads::AdManager::ProviderKind::Sdk;
};

TEST_F(DoubledRewardTest, WatchingTheAdvertisementToTheEndDoublesTheLevelsMoney) {
  const float moneyBefore = gameData->moneyAmount();
  const int watchedBefore = gameData->episodeProgress()->timesWatchedRewardedAfterOffer();
  const float earned = UnlockedItemsOf(level().orders()).price;
  auto success = ClaimDouble();
  ASSERT_NE(success, nullptr);
  EXPECT_FALSE(success->buttonsEnabled()) << "the popup waits for the advertisement";
  const int loadsBefore = loads;

  // A fixed point on the screen, so it depends on where the overlay places its buttons.
  platform::Input::ScriptTap({540, 150});  // Complete
  ASSERT_TRUE(ReloadedInPlace(loadsBefore));
  // The win credits the money once and the advertisement adds it a second time: 100 before and 30
  // earned make 160.
  EXPECT_NEAR(gameData->moneyAmount(), moneyBefore + 2 * earned, 1e-3);
  EXPECT_EQ(gameData->episodeProgress()->timesWatchedRewardedAfterOffer(), watchedBefore + 1);
}

TEST_F(DoubledRewardTest, ASkippedAdvertisementGivesTheButtonsBackAndNothingMore) {
  const float moneyBefore = gameData->moneyAmount();
  const int watchedBefore = gameData->episodeProgress()->timesWatchedRewardedAfterOffer();
  const float earned = UnlockedItemsOf(level().orders()).price;
  auto success = ClaimDouble();
  ASSERT_NE(success, nullptr);
  const int loadsBefore = loads;

  platform::Input::ScriptTap({540, 300});  // Skip
  // Half a second for the overlay to close and the popup to get its buttons back.
  Step(30);
  EXPECT_TRUE(success->buttonsEnabled());
  // The popup is still waiting for a choice, so nothing may load yet.
  EXPECT_EQ(loads, loadsBefore);
  EXPECT_NEAR(gameData->moneyAmount(), moneyBefore + earned, 1e-3) << "the single reward only";
  // A skipped advertisement does not count as watched.
  EXPECT_EQ(gameData->episodeProgress()->timesWatchedRewardedAfterOffer(), watchedBefore);
}

}  // namespace
}  // namespace leveltest
