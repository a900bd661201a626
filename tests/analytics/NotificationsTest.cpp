/*
 * Follows configured notifications from the game config to the file of pending ones, and a tapped
 * notification back to an analytics event. Each test calls Start for the analytics services, then
 * StartNotifications, which stands for one start of the game and may be repeated to act out
 * another. The clock given to the controller is fixed, so fire times can be compared as exact
 * strings. Pending notifications are read from their file, and reported taps from the analytics
 * sink.
 */
#include <fstream>

#include "analytics/AnalyticsFixture.h"
#include "analytics/AndroidNotificationController.h"
#include "analytics/NotificationManager.h"
#include "data/SettingsManager.h"
#include "platform/device/Device.h"
#include "platform/sdk/LocalNotifications.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::json;
using Config::FireTimeSettings;
using Helpers::MobileNotification::AndroidNotificationController;
using Helpers::MobileNotification::NotificationManager;
using std::chrono::system_clock;

// 2026-12-25T18:00:00Z
const system_clock::time_point kNow = system_clock::from_time_t(1798221600);

// The entries use the units 2, 1 and 0, which count hours, minutes and seconds. "day" and "twin"
// share a title on purpose: a tap is known by its title alone, so the tests can tell which of the
// two ids is reported.
constexpr const char* kTwoNotifications = R"({"version":"test:1",
  "episodeConfigs":[{"id":"Chinese","no":1,"numLevels":5}],
  "notification_data":[
    {"notification_id":"day","title":"We miss you","text":"Come back","fire_time_type":2,"fire_delay":24},
    {"notification_id":"soon","title":"Hungry?","text":"Customers wait","fire_time_type":1,"fire_delay":30},
    {"notification_id":"twin","title":"We miss you","text":"Again","fire_time_type":0,"fire_delay":5}]})";

class NotificationsTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    resources.Write("Configs/config_development.json", kTwoNotifications);
    config = std::make_unique<Config::GameConfigManager>();
    config->OnInitialize("quobble", Environment::EnvironmentType::Local);
    settings = std::make_unique<SettingsManager>(&persistence);
  }

  // One start of the game on a device whose tapped notification had this title.
  void StartNotifications(std::optional<std::string> tapped = std::nullopt) {
    service = std::make_shared<platform::sdk::DesktopLocalNotifications>(data.path / "notifications.json", tapped);
    // The analytics manager is passed as a plain pointer that is null until Start has run, so
    // Start has to come before this.
    notifications = std::make_unique<NotificationManager>(config.get(), settings.get(), manager.get());
    notifications->OnInitialize(std::make_unique<AndroidNotificationController>(service, [] { return kNow; }));
  }

  // Parsing throws if the file is missing or holds no JSON, so an empty result means that an empty
  // list was really written.
  json Pending() const {
    std::ifstream in(data.path / "notifications.json");
    return json::parse(in);
  }

  std::unique_ptr<SettingsManager> settings;
  std::shared_ptr<platform::sdk::DesktopLocalNotifications> service;
  std::unique_ptr<NotificationManager> notifications;
};

TEST(FireTimeTest, EachUnitCountsFromTheSchedulingMomentAndAnUnknownUnitFiresAtOnce) {
  using std::chrono::seconds;
  // For example, unit 1 with delay 30 gives 30 * 60 = 1800 s. Unit 7 is not a known unit: its
  // delay of 10 is ignored and the result is the scheduling moment itself.
  const std::vector<std::tuple<int, int, seconds>> cases = {
      {0, 5, seconds(5)}, {1, 30, seconds(30 * 60)}, {2, 24, seconds(24 * 3600)}, {0, 0, seconds(0)}, {7, 10, seconds(0)}};
  for (const auto& [unit, delay, after] : cases)
    EXPECT_EQ(AndroidNotificationController::FireTime(kNow, static_cast<FireTimeSettings>(unit), delay), kNow + after)
        << "unit " << unit << " delay " << delay;
}

TEST_F(NotificationsTest, AStartSchedulesEveryConfiguredNotificationInTheFileWithUtcTimes) {
  Start();
  StartNotifications();
  const json pending = Pending();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0]["title"], "We miss you");
  EXPECT_EQ(pending[0]["body"], "Come back");
  EXPECT_EQ(pending[0]["channel"], "channel_id");
  // From 18:00 on the 25th, 24 hours lead to the same time on the 26th, 30 minutes to 18:30 and 5
  // seconds to 18:00:05. The entries keep the order of the config.
  EXPECT_EQ(pending[0]["fireTime"], "2026-12-26T18:00:00Z");
  EXPECT_EQ(pending[1]["fireTime"], "2026-12-25T18:30:00Z");
  EXPECT_EQ(pending[2]["fireTime"], "2026-12-25T18:00:05Z");
  ASSERT_EQ(service->channels().size(), 1u);
  EXPECT_EQ(service->channels()[0].name, "Default Channel");
  EXPECT_EQ(service->channels()[0].importance, 4);
}

TEST_F(NotificationsTest, ATapIsReportedOnceWithTheFirstMatchingIdAndAnUnknownTitleIsNot) {
  Start();
  WaitForAnswer();
  StartNotifications("We miss you");
  notifications->SendLastClickedNotificationData();
  // A second start, with a title that no configured notification has; this one must log the line
  // below and send nothing.
  StartNotifications("Nobody sent this");
  testing_support::LogCapture log;
  notifications->SendLastClickedNotificationData();
  EXPECT_TRUE(log.Contains("Last Intented Notification null"));
  const auto sent = Sent();
  // The sink holds the events of both starts, so a single name shows that the first tap was
  // reported once and the second not at all.
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"notification_app_open"}));
  // Both "day" and "twin" carry the tapped title; the one listed first in the config wins.
  EXPECT_EQ(*Param(sent[0], "notification_id"), "day");
}

TEST_F(NotificationsTest, WithNotificationsOffNothingIsPendingAndATapIsNotRecognised) {
  Start();
  WaitForAnswer();
  // Switched off before the start, because it is the start that schedules.
  settings->NotifSettingChanged(false);
  StartNotifications("We miss you");
  EXPECT_TRUE(Pending().empty());
  notifications->SendLastClickedNotificationData();
  // Other events are allowed in the file; what matters is that no tap is among them.
  for (const std::string& name : SentNames()) EXPECT_NE(name, "notification_app_open");
}

TEST_F(NotificationsTest, SwitchingOffEmptiesThePendingListAndOnAgainSchedulesAfresh) {
  Start();
  StartNotifications();
  ASSERT_EQ(Pending().size(), 3u);
  notifications->DisableNotification();
  EXPECT_TRUE(Pending().empty());
  notifications->EnableNotification();
  // Three and not six: switching on again does not add to an older list.
  EXPECT_EQ(Pending().size(), 3u);
}

TEST_F(NotificationsTest, OffAndroidTheChannelIsRegisteredButNothingIsScheduledAtStart) {
  Start();
  auto options = platform::device::Options();
  auto ios = options;
  ios.os = platform::device::OsFamily::Ios;
  // The device options are global to the process, so the saved copy is put back below for the
  // tests that run afterwards.
  platform::device::Configure(ios);
  StartNotifications();
  platform::device::Configure(options);
  EXPECT_TRUE(Pending().empty());
  // The channel does not depend on the platform check that holds back the scheduling.
  EXPECT_EQ(service->channels().size(), 1u);
}

}  // namespace
