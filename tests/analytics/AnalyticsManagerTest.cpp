/*
 * Raises events on the analytics manager and reads them back from the JSON lines the SDK writes,
 * checking names, parameter order, value types and the moment a value is taken. The fixture tests
 * call Start, which begins a delayed SDK check, then WaitForAnswer, which steps frames until the
 * answer is handled. Named events raised between the two wait in a queue; with a usable SDK, later
 * ones reach the file at once. Game data supplies money and ids, while a level start sets the
 * level, episode and session that following events reuse. Lines accumulate within a test, so
 * events are found by position.
 */
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>

#include "analytics/AnalyticsFixture.h"
#include "analytics/GenericAnalyticEvent.h"
#include "ads/Reward.h"
#include "platform/device/Device.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::json;
using Helpers::AnalyticsManager::GenericAnalyticEvent;

TEST_F(AnalyticsTest, EventsBeforeReadinessAreQueuedAndSentOnceInOrderWithTheirOwnParameters) {
  Start();
  gameData->MoneyEarned(12.5f);
  manager->LevelStartEvent(0, "Chinese");  // raised while the SDK is still checking
  gameData->MoneyEarned(10);
  // No frame has been stepped since Start, and the SDK's answer is handled during a frame, so the
  // event must still be waiting here.
  ASSERT_EQ(manager->eventQueue().queuedEvents().size(), 1u);
  EXPECT_TRUE(Sent().empty());

  WaitForAnswer();
  manager->UiInteraction("settings");  // after readiness
  // The extra frames come before the sink is read, so a queued event released a second time would
  // show up as a third name.
  Step(3);

  const auto sent = Sent();
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"level_start", "ui_interaction"}));
  // The queued event kept the money it was raised with, not the money at release.
  EXPECT_EQ(*Param(sent[0], "current_money"), 12.5);
  // 12.5 + 10: the later event reads the money when it is raised, after both earnings.
  EXPECT_EQ(*Param(sent[1], "current_money"), 22.5);
  EXPECT_TRUE(manager->eventQueue().queuedEvents().empty());
}

TEST_F(AnalyticsTest, SeveralQueuedEventsAreReleasedOldestFirstBeforeAnyLaterOne) {
  Start();
  // Each row earns its own amount before raising, so the running totals are 5, 12, 23 and 36. All
  // differ, which means an event carrying another's money, or the total at release, cannot pass.
  const struct {
    float moneyBefore;
    std::function<void()> raise;
    const char* name;
  } queued[] = {
      {5, [&] { manager->LevelStartEvent(3, "Chinese"); }, "level_start"},
      {7, [&] { manager->UiInteraction("settings"); }, "ui_interaction"},
      {11, [&] { manager->TruckArrivedEvent(40); }, "truck_arrived"},
      {13, [&] { manager->SettingsChanged("music", false); }, "settings_config"},
  };
  float money = 0;
  for (const auto& q : queued) {
    gameData->MoneyEarned(q.moneyBefore);
    money += q.moneyBefore;
    q.raise();
  }
  ASSERT_EQ(manager->eventQueue().queuedEvents().size(), std::size(queued));
  WaitForAnswer();
  // Raised after readiness with no further earning, so it carries the full 36 and must land behind
  // the four released ones.
  manager->UiInteraction("episodes");
  Step(3);

  const auto sent = Sent();
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"level_start", "ui_interaction", "truck_arrived", "settings_config",
                                                   "ui_interaction"}));
  // Each kept the money it was raised with (the settings event carries none).
  float raisedWith = 0;
  // Stops one short of the table because the last row is the settings event, which has no
  // current_money; Param would return null for it. The sums compared are 5, 12 and 23.
  for (size_t i = 0; i + 1 < std::size(queued); ++i) {
    raisedWith += queued[i].moneyBefore;
    EXPECT_EQ(*Param(sent[i], "current_money"), raisedWith) << queued[i].name;
  }
  EXPECT_EQ(*Param(sent[3], "settings_type"), "music");
  // ui_interaction appears twice in the sink; the ui_name tells this late one from the queued one,
  // which was raised with "settings".
  EXPECT_EQ(*Param(sent[4], "ui_name"), "episodes");
  EXPECT_EQ(*Param(sent[4], "current_money"), money);
  EXPECT_TRUE(manager->eventQueue().queuedEvents().empty());
}

// Every event of the vocabulary, raised with values of its own: the parameters follow the three
// common ones in their order, with the values given and their types.
TEST_F(AnalyticsTest, EveryEventCarriesItsParametersInOrderWithTheValuesGiven) {
  // Set before anything is raised so that apps_flyer_id is present in each event; left null, it
  // would be omitted and the common parameters would number two.
  gameData->gameData()->AppsFlyerId = "1700000000000-1234567890123456789";
  gameData->MoneyEarned(33.5f);
  Start();
  WaitForAnswer();
  const Ads::Reward reward{"truck_item_claim", "noodles"};
  // `last` is 5 because the level_start row runs first with index 5. Rows that take no level of
  // their own report it, even after level_fail passes 6 and level_complete passes 7: those indexes
  // go into their own event and do not replace the remembered one. The same level start supplies
  // "Drinks".
  const json money = 33.5, last = 5, episode = "Drinks", format = "rewarded";
  using Params = std::vector<std::pair<std::string, json>>;
  // Rewarded events carry the level and money but no episode_id, unlike the truck events.
  const Params rewardParams = {{"level_index", last}, {"current_money", money}, {"reward", "truck_item_claim"},
                               {"item_name", "noodles"}};
  // Takes the list by value, so rewardParams itself stays unchanged for the rows that use it bare.
  auto with = [](Params p, std::initializer_list<std::pair<std::string, json>> more) {
    p.insert(p.end(), more.begin(), more.end());
    return p;
  };
  // Rows run from top to bottom against one manager, and level_start has to stay first: it creates
  // the session id and the remembered level and episode that the rest expect. The params column
  // leaves out the three common parameters and config_version, which the loop adds. Whole numbers
  // stand for integer parameters and fractions for floating ones, so 12.9 money gained is written
  // as 12, and a true setting as 1.
  const struct {
    const char* name;
    std::function<void()> raise;
    Params params;
  } events[] = {
      {"level_start", [&] { manager->LevelStartEvent(5, "Drinks"); },
       {{"level_index", 5}, {"episode_id", episode}, {"current_money", money}}},
      {"level_fail", [&] { manager->LevelFailEvent(6, 0.25f, 3, 9); },
       {{"level_index", 6}, {"episode_id", episode}, {"current_money", money}, {"star_progression", 0.25},
        {"wrong_order", 3}, {"total_order", 9}}},
      {"level_complete", [&] { manager->LevelCompleteEvent(7, 12.9f, 2, 0.75f, 1, 8); },
       {{"level_index", 7}, {"episode_id", episode}, {"current_money", money}, {"money_gained", 12},
        {"star_gained", 2}, {"star_progression", 0.75}, {"wrong_order", 1}, {"total_order", 8}}},
      {"truck_arrived", [&] { manager->TruckArrivedEvent(57.5f); },
       {{"level_index", last}, {"episode_id", episode}, {"current_money", money}, {"items_total_cost", 57.5}}},
      {"truck_item_claim", [&] { manager->TruckItemClaimEvent("noodles", 24); },
       {{"level_index", last}, {"episode_id", episode}, {"current_money", money}, {"item_name", "noodles"},
        {"item_price", 24}}},
      {"ad_request", [&] { manager->AdRequest(Ads::AdFormat::rewarded); }, {{"ad_format", format}}},
      {"ad_request_fail", [&] { manager->AdRequestFailed(Ads::AdFormat::rewarded); }, {{"ad_format", format}}},
      {"ad_load", [&] { manager->AdLoad(Ads::AdFormat::rewarded); }, {{"ad_format", format}}},
      {"ad_load_fail", [&] { manager->AdLoadFailed(Ads::AdFormat::rewarded, 3); },
       {{"ad_format", format}, {"error_code", 3}}},
      {"rewarded_ad_start", [&] { manager->RewardedAdStart(reward); }, rewardParams},
      {"rewarded_ad_start_fail", [&] { manager->RewardedAdStartFail(reward, 7); },
       with(rewardParams, {{"error_code", 7}})},
      {"rewarded_ad_completed", [&] { manager->RewardedAdCompleted(reward); }, rewardParams},
      {"rewarded_ad_skip", [&] { manager->RewardedAdSkip(reward); }, rewardParams},
      {"rewarded_ad_click", [&] { manager->RewardedAdClick(reward); }, with(rewardParams, {{"ad_available", 0}})},
      {"rw_skip_button_click", [&] { manager->RefusedReward(reward); }, with(rewardParams, {{"ad_available", 0}})},
      {"ui_interaction", [&] { manager->UiInteraction("episodes"); },
       {{"level_index", last}, {"current_money", money}, {"ui_name", "episodes"}}},
      {"settings_config", [&] { manager->SettingsChanged("vibration", true); },
       {{"level_index", last}, {"settings_type", "vibration"}, {"settings_status", 1}}},
  };
  std::string session;
  for (const auto& e : events) {
    SCOPED_TRACE(e.name);
    // The sink is reread around each raise without stepping a frame: once the SDK is ready, an
    // event must be written before the call returns, and as exactly one line.
    const size_t before = Sent().size();
    e.raise();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), before + 1);
    const json& event = sent.back();
    EXPECT_EQ(event["event"], e.name);
    std::vector<std::string> names = {"user_id", "apps_flyer_id", "game_session_id"};
    for (const auto& [name, value] : e.params) names.push_back(name);
    names.push_back("config_version");  // last: the configuration played
    ASSERT_EQ(Names(event), names);
    EXPECT_EQ(*Param(event, "user_id"), gameData->gameData()->userId());
    EXPECT_EQ(*Param(event, "apps_flyer_id"), "1700000000000-1234567890123456789");
    // Filled by the first row, level_start, and compared with each later event, so a session
    // renewed by anything else in the table would fail.
    if (session.empty()) session = *Param(event, "game_session_id");
    EXPECT_EQ(*Param(event, "game_session_id"), session) << "the session of the level start";
    for (size_t i = 0; i < e.params.size(); ++i) {
      const auto& [name, expected] = e.params[i];
      // Skips the three common parameters: the row's entry 0 is the event's entry 3. Each entry is
      // a [name, value] pair, hence the final [1]. The names were asserted equal above, so the
      // index is in range.
      const json& value = event["params"][i + 3][1];
      SCOPED_TRACE(name);
      // Types are compared separately because the JSON library treats 5 and 5.0 as equal.
      // is_number_integer also accepts unsigned numbers, which matters since a non-negative
      // integer read back from text is stored as unsigned while the expected literal is signed.
      EXPECT_EQ(value.is_number_integer(), expected.is_number_integer());
      EXPECT_EQ(value.is_number_float(), expected.is_number_float());
      if (expected.is_number_float()) EXPECT_DOUBLE_EQ(value.get<double>(), expected.get<double>());
      else EXPECT_EQ(value, expected);
    }
  }
}

TEST_F(AnalyticsTest, WithTheSdkNeverUsableNothingIsSentAndNothingIsLostFromTheQueue) {
  testing_support::LogCapture log;
  Start(/*sdkAvailable=*/false);
  manager->LevelStartEvent(0, "Chinese");
  // Completion only means that the check was answered, so this returns for an unusable SDK too;
  // IsInitialized below tells the two apart.
  WaitForAnswer();
  for (int i = 0; i < 5; ++i) manager->UiInteraction("settings");
  Step(5);
  EXPECT_TRUE(Sent().empty());
  // One raised before the answer and five after it: a negative answer neither empties the queue
  // nor stops it from accepting events.
  EXPECT_EQ(manager->eventQueue().queuedEvents().size(), 6u);
  EXPECT_FALSE(initializer->IsInitialized);
  EXPECT_TRUE(log.Contains("UnavailableOther"));
}

TEST_F(AnalyticsTest, BeforeTheFirstLevelStartTheSessionIsAbsentAndTheLevelIsMinusOne) {
  Start();
  WaitForAnswer();
  manager->UiInteraction("settings");
  // Copied out of the temporary vector, because Param returns a pointer into the event it is given
  // and that event has to outlive the checks.
  const json event = Sent().at(0);
  EXPECT_EQ(Names(event), (std::vector<std::string>{"user_id", "level_index", "current_money", "ui_name",
                                                    "config_version"}))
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
  // Shape of a random (version 4) UUID in lower case: the third group starts with 4 and the fourth
  // with 8, 9, a or b.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string first = *Param(sent[0], "game_session_id"), second = *Param(sent[2], "game_session_id");
  EXPECT_TRUE(std::regex_match(first, uuid)) << first;
  EXPECT_NE(first, second);
  // The truck event lies between the two level starts and was given only a cost, so its session,
  // level 3 and episode all come from the first start.
  EXPECT_EQ(*Param(sent[1], "game_session_id"), first);
  EXPECT_EQ(*Param(sent[1], "level_index"), 3);
  EXPECT_EQ(*Param(sent[1], "episode_id"), "Chinese");
  EXPECT_EQ(Names(sent[0]), (std::vector<std::string>{"user_id", "apps_flyer_id", "game_session_id", "level_index",
                                                      "episode_id", "current_money", "config_version"}));
  EXPECT_TRUE(Param(sent[0], "config_version")->is_string()) << "the played configuration's version, last";
}

TEST_F(AnalyticsTest, TwoLevelStartsGiveTwoSessionIdsSeededOrNotAndASeededRunRepeatsThem) {
  Start();
  WaitForAnswer();
  // A copy of the options found, used as the base for each run and put back afterwards, so that
  // only the seed varies.
  const platform::device::DeviceOptions unseeded = platform::device::Options();
  // The session ids of two level starts made with the device layer under `seed`.
  auto twoSessions = [&](std::optional<std::uint64_t> seed) {
    platform::device::DeviceOptions options = unseeded;
    options.idSeed = seed;
    platform::device::Configure(options);
    // Earlier runs have already left their lines in the sink; the two new events start at this
    // index.
    const size_t before = Sent().size();
    manager->LevelStartEvent(1, "Chinese");
    manager->LevelStartEvent(2, "Chinese");
    const auto sent = Sent();
    return std::pair{Param(sent.at(before), "game_session_id")->get<std::string>(),
                     Param(sent.at(before + 1), "game_session_id")->get<std::string>()};
  };
  const auto [fresh1, fresh2] = twoSessions(std::nullopt);
  const auto [seeded1, seeded2] = twoSessions(7);
  // Configuring seed 7 again must restart its sequence, not continue it, so this pair has to match
  // the one before it.
  const auto [again1, again2] = twoSessions(7);
  const auto [other1, other2] = twoSessions(8);
  platform::device::Configure(unseeded);

  const std::string user = gameData->gameData()->userId();
  for (const std::string* id : {&fresh1, &fresh2, &seeded1, &seeded2, &other1})
    EXPECT_NE(*id, user) << "a session is not the player";
  EXPECT_NE(fresh1, fresh2);
  EXPECT_NE(seeded1, seeded2);
  EXPECT_EQ(again1, seeded1) << "the same seed makes the same sessions";
  EXPECT_EQ(again2, seeded2);
  EXPECT_NE(other1, seeded1);

  // Nor is a seeded session the device id that seed gives a new data folder.
  std::filesystem::remove(data.path / "device_id");
  // The id is also remembered in memory, so removing the file is not enough for DeviceId to make a
  // new one under the seed.
  platform::device::ForgetDeviceIdForTests();
  platform::device::DeviceOptions options = unseeded;
  options.idSeed = 7;
  platform::device::Configure(options);
  const std::string seededDevice = platform::device::DeviceId();
  platform::device::Configure(unseeded);
  // Forgets the seeded id as well, so it does not stay remembered once the original options are
  // back.
  platform::device::ForgetDeviceIdForTests();
  EXPECT_NE(seeded1, seededDevice);
  EXPECT_NE(seeded2, seededDevice);
}

// The game closed with an offer due shows the truck at the next start, before any level is played.
TEST_F(AnalyticsTest, AResumedTruckVisitCarriesTheLevelWonBeforeItsEpisodeAndASession) {
  // Three wins with no LevelStartEvent: the manager has no remembered level or session and must
  // take the level and episode from the game data.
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
    // Param returns null for a missing name, so presence is asserted before the next line
    // dereferences it.
    ASSERT_TRUE(Param(event, "game_session_id"));
    EXPECT_FALSE(Param(event, "game_session_id")->get<std::string>().empty());
  }
  // The session made for the first truck event is kept for the second, not made anew for each.
  EXPECT_EQ(*Param(sent[0], "game_session_id"), *Param(sent[1], "game_session_id"));
}

TEST_F(AnalyticsTest, ParametersHaveTheirTypes) {
  Start();
  WaitForAnswer();
  manager->LevelStartEvent(2, "Chinese");
  manager->LevelCompleteEvent(2, 12.9f, 3, 0.75f, 1, 6);
  manager->SettingsChanged("music", false);
  manager->SettingsChanged("sound", true);
  // The empty item name is still sent: item_name is in the expected names below, whereas the null
  // attribution id is left out.
  Ads::Reward reward{"moneyx2", ""};
  manager->RewardedAdClick(reward);  // no ad manager: nothing is ready
  const auto sent = Sent();
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"level_start", "level_complete", "settings_config", "settings_config",
                                                   "rewarded_ad_click"}));
  const json& complete = sent[1];
  EXPECT_EQ(Names(complete), (std::vector<std::string>{"user_id", "game_session_id", "level_index",
                                                       "episode_id", "current_money", "money_gained", "star_gained",
                                                       "star_progression", "wrong_order", "total_order",
                                                       "config_version"}));
  // The type needs its own check, since 12 and 12.0 would compare equal on the next line.
  EXPECT_TRUE(Param(complete, "money_gained")->is_number_integer());
  EXPECT_EQ(*Param(complete, "money_gained"), 12) << "12.9 earned is truncated toward zero";
  EXPECT_TRUE(Param(complete, "star_progression")->is_number_float());
  EXPECT_DOUBLE_EQ(Param(complete, "star_progression")->get<double>(), 0.75);
  EXPECT_TRUE(Param(complete, "current_money")->is_number_float()) << "a float is sent as a double";
  EXPECT_EQ(*Param(sent[2], "settings_status"), 0);
  EXPECT_EQ(*Param(sent[3], "settings_status"), 1);
  EXPECT_EQ(Names(sent[4]), (std::vector<std::string>{"user_id", "game_session_id", "level_index",
                                                      "current_money", "reward", "item_name", "ad_available",
                                                      "config_version"}));
  EXPECT_EQ(*Param(sent[4], "ad_available"), 0) << "sent even with no ad ready";
}

TEST_F(AnalyticsTest, TheNotificationOpeningCarriesExactlyThreeParameters) {
  Start();
  WaitForAnswer();
  // Set after the SDK became ready and still expected in the event, so the id has to be read when
  // the event is raised, not captured at start-up.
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
  // The log keeps a line for the null session id, with nothing after the colon, although the sink
  // omits that parameter. Money of 0 prints without decimals.
  EXPECT_TRUE(log.Contains("\ngame_session_id: \nlevel_index: -1\ncurrent_money: 0\nui_name: episodes\n"));
}

// IAPTransaction is the telling case: an underscore before each capital would give
// i_a_p_transaction, but a run stays together and breaks only before the capital that begins the
// next word.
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
  // Never reaches the sink: the final check finds level_up alone, so this event was dropped, not
  // delayed.
  manager->LogEventWithParam(GenericAnalyticEvent::GameStart, {});
  EXPECT_TRUE(manager->eventQueue().queuedEvents().empty()) << "generic events are not queued";
  WaitForAnswer();
  manager->LogEventWithParam(GenericAnalyticEvent::LevelUp, {{"level_index", 4}});
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"level_up"}));
}

}  // namespace
