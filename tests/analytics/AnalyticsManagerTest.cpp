#include <regex>

#include "analytics/AnalyticsFixture.h"
#include "analytics/GenericAnalyticEvent.h"
#include "ads/Reward.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::json;
using Helpers::AnalyticsManager::GenericAnalyticEvent;

TEST_F(AnalyticsTest, EventsBeforeReadinessAreQueuedAndSentOnceInOrderWithTheirOwnParameters) {
  Start();
  gameData->MoneyEarned(12.5f);
  manager->LevelStartEvent(0, "Chinese");  // raised while the SDK is still checking
  gameData->MoneyEarned(10);
  ASSERT_EQ(manager->eventQueue().queuedEvents().size(), 1u);
  EXPECT_TRUE(Sent().empty());

  WaitForAnswer();
  manager->UiInteraction("settings");  // after readiness
  Step(3);

  const auto sent = Sent();
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"level_start", "ui_interaction"}));
  // The queued event kept the money it was raised with, not the money at release.
  EXPECT_EQ(*Param(sent[0], "current_money"), 12.5);
  EXPECT_EQ(*Param(sent[1], "current_money"), 22.5);
  EXPECT_TRUE(manager->eventQueue().queuedEvents().empty());
}

TEST_F(AnalyticsTest, WithTheSdkNeverUsableNothingIsSentAndNothingIsLostFromTheQueue) {
  testing_support::LogCapture log;
  Start(/*sdkAvailable=*/false);
  manager->LevelStartEvent(0, "Chinese");
  WaitForAnswer();
  for (int i = 0; i < 5; ++i) manager->UiInteraction("settings");
  Step(5);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(manager->eventQueue().queuedEvents().size(), 6u);
  EXPECT_FALSE(initializer->IsInitialized);
  EXPECT_TRUE(log.Contains("UnavailableOther"));
}

TEST_F(AnalyticsTest, BeforeTheFirstLevelStartTheSessionIsAbsentAndTheLevelIsMinusOne) {
  Start();
  WaitForAnswer();
  manager->UiInteraction("settings");
  const json event = Sent().at(0);
  EXPECT_EQ(Names(event), (std::vector<std::string>{"user_id", "level_index", "current_money", "ui_name"}))
      << "a null session id and a null attribution id are left out";
  EXPECT_EQ(*Param(event, "level_index"), -1);
  EXPECT_EQ(*Param(event, "user_id"), gameData->gameData()->userId());
}

TEST_F(AnalyticsTest, EachLevelStartMakesANewSessionThatTheFollowingEventsCarry) {
  gameData->gameData()->AppsFlyerId = "1700000000000-1234567890123456789";
  Start();
  WaitForAnswer();
  manager->LevelStartEvent(3, "Chinese");
  manager->TruckArrivedEvent(120);
  manager->LevelStartEvent(4, "Chinese");
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string first = *Param(sent[0], "game_session_id"), second = *Param(sent[2], "game_session_id");
  EXPECT_TRUE(std::regex_match(first, uuid)) << first;
  EXPECT_NE(first, second);
  EXPECT_EQ(*Param(sent[1], "game_session_id"), first);
  EXPECT_EQ(*Param(sent[1], "level_index"), 3);
  EXPECT_EQ(*Param(sent[1], "episode_id"), "Chinese");
  EXPECT_EQ(Names(sent[0]), (std::vector<std::string>{"user_id", "apps_flyer_id", "game_session_id", "level_index",
                                                      "episode_id", "current_money"}));
}

// The game closed with an offer due shows the truck at the next start, before any level is played.
TEST_F(AnalyticsTest, AResumedTruckVisitCarriesTheLevelWonBeforeItsEpisodeAndASession) {
  for (int i = 0; i < 3; ++i) gameData->LevelPassed();
  Start();
  WaitForAnswer();
  manager->TruckArrivedEvent(120);
  manager->TruckItemClaimEvent("dumpling", 30);
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  for (const json& event : sent) {
    EXPECT_EQ(*Param(event, "level_index"), 3) << "the third level was won before the truck";
    EXPECT_EQ(*Param(event, "episode_id"), "Chinese");
    ASSERT_TRUE(Param(event, "game_session_id"));
    EXPECT_FALSE(Param(event, "game_session_id")->get<std::string>().empty());
  }
  EXPECT_EQ(*Param(sent[0], "game_session_id"), *Param(sent[1], "game_session_id"));
}

TEST_F(AnalyticsTest, ParametersHaveTheirTypes) {
  Start();
  WaitForAnswer();
  manager->LevelStartEvent(2, "Chinese");
  manager->LevelCompleteEvent(2, 12.9f, 3, 0.75f, 1, 6);
  manager->SettingsChanged("music", false);
  manager->SettingsChanged("sound", true);
  Ads::Reward reward{"moneyx2", ""};
  manager->RewardedAdClick(reward);  // no ad manager: nothing is ready
  const auto sent = Sent();
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"level_start", "level_complete", "settings_config", "settings_config",
                                                   "rewarded_ad_click"}));
  const json& complete = sent[1];
  EXPECT_EQ(Names(complete), (std::vector<std::string>{"user_id", "game_session_id", "level_index",
                                                       "episode_id", "current_money", "money_gained", "star_gained",
                                                       "star_progression", "wrong_order", "total_order"}));
  EXPECT_TRUE(Param(complete, "money_gained")->is_number_integer());
  EXPECT_EQ(*Param(complete, "money_gained"), 12) << "12.9 earned is truncated toward zero";
  EXPECT_TRUE(Param(complete, "star_progression")->is_number_float());
  EXPECT_DOUBLE_EQ(Param(complete, "star_progression")->get<double>(), 0.75);
  EXPECT_TRUE(Param(complete, "current_money")->is_number_float()) << "a float is sent as a double";
  EXPECT_EQ(*Param(sent[2], "settings_status"), 0);
  EXPECT_EQ(*Param(sent[3], "settings_status"), 1);
  EXPECT_EQ(Names(sent[4]), (std::vector<std::string>{"user_id", "game_session_id", "level_index",
                                                      "current_money", "reward", "item_name", "ad_available"}));
  EXPECT_EQ(*Param(sent[4], "ad_available"), 0) << "sent even with no ad ready";
}

TEST_F(AnalyticsTest, TheNotificationOpeningCarriesExactlyThreeParameters) {
  Start();
  WaitForAnswer();
  gameData->gameData()->AppsFlyerId = "1700000000000-1234567890123456789";
  manager->LevelStartEvent(0, "Chinese");
  manager->NotificationAppOpenEvent("comeback_1");
  const json event = Sent().at(1);
  EXPECT_EQ(event["event"], "notification_app_open");
  EXPECT_EQ(Names(event), (std::vector<std::string>{"user_id", "apps_flyer_id", "notification_id"}));
  EXPECT_EQ(*Param(event, "apps_flyer_id"), "1700000000000-1234567890123456789");
}

TEST_F(AnalyticsTest, TheLogLineListsTheParametersWithNullsEmpty) {
  Start();
  WaitForAnswer();
  testing_support::LogCapture log;
  manager->UiInteraction("episodes");
  EXPECT_TRUE(log.Contains("ui_interaction event sent!\nWith parameters:\nuser_id: "));
  EXPECT_TRUE(log.Contains("\ngame_session_id: \nlevel_index: -1\ncurrent_money: 0\nui_name: episodes\n"));
}

TEST(GenericAnalyticEventTest, NamesJoinWordsWithUnderscoresAndKeepRunsOfCapitalsTogether) {
  const std::vector<std::pair<GenericAnalyticEvent, std::string>> cases = {
      {GenericAnalyticEvent::LevelStart, "level_start"},
      {GenericAnalyticEvent::WatchAndContinuePopup, "watch_and_continue_popup"},
      {GenericAnalyticEvent::IAPTransaction, "iap_transaction"},
      {GenericAnalyticEvent::GameOver, "game_over"},
      {GenericAnalyticEvent::None, "none"},
  };
  for (const auto& [ev, name] : cases) EXPECT_EQ(Helpers::AnalyticsManager::ToGenericString(ev), name);
}

TEST_F(AnalyticsTest, GenericEventsAreDroppedBeforeReadinessAndSentUnderTheirNameAfter) {
  Start();
  manager->LogEventWithParam(GenericAnalyticEvent::GameStart, {});
  EXPECT_TRUE(manager->eventQueue().queuedEvents().empty()) << "generic events are not queued";
  WaitForAnswer();
  manager->LogEventWithParam(GenericAnalyticEvent::LevelUp, {{"level_index", 4}});
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"level_up"}));
}

}  // namespace
