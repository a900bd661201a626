/*
 * Checks how configured local notifications are timed, written to disk, reported when tapped and
 * switched off. The first tests drive the controller or the desktop service on their own, with
 * explicit times or a temporary folder. The fixture then builds the full chain: configuration and
 * settings feed the manager, which owns a controller that passes messages to a service backed by
 * notifications.json. The clock is fixed at kNow, so expected fire times are exact strings.
 * Fixture tests call Start() before StartNotifications(), since the latter hands over the raw
 * analytics manager pointer.
 */
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <limits>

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

// One entry for each time unit, listed neither by fire time nor by unit. The first and third share
// a title but not an id, which lets a test see which id a tapped title resolves to.
constexpr const char* kTwoNotifications = R"({"version":"test:1",
  "episodeConfigs":[{"id":"Chinese","no":1,"numLevels":5}],
  "notification_data":[
    {"notification_id":"day","title":"We miss you","text":"Come back","fire_time_type":2,"fire_delay":24},
    {"notification_id":"soon","title":"Hungry?","text":"Customers wait","fire_time_type":1,"fire_delay":30},
    {"notification_id":"twin","title":"We miss you","text":"Again","fire_time_type":0,"fire_delay":5}]})";

// The notification manager holds raw pointers into the fixture. It is declared last here, so it is
// destroyed before the settings and the service.
class NotificationsTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // The configuration must be in the resource folder before OnInitialize reads it.
    resources.Write("Configs/config_development.json", kTwoNotifications);
    config = std::make_unique<Config::GameConfigManager>();
    config->OnInitialize("quobble", Environment::EnvironmentType::Local);
    settings = std::make_unique<SettingsManager>(&persistence);
  }

  // One start of the game on a device whose tapped notification had this title.
  void StartNotifications(std::optional<std::string> tapped = std::nullopt) {
    // A second call stands for a restart: it builds a new service and manager over the same file,
    // so state left on disk carries over while state in memory does not.
    service = std::make_shared<platform::sdk::DesktopLocalNotifications>(data.path / "notifications.json", tapped);
    notifications = std::make_unique<NotificationManager>(config.get(), settings.get(), manager.get());
    notifications->OnInitialize(std::make_unique<AndroidNotificationController>(service, [] { return kNow; }));
  }

  // Reads the file instead of asking the service, so the tests see what really reached the disk.
  // An empty list must still be valid JSON, or the parse fails.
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
  // Unit 0 counts seconds, 1 minutes and 2 hours, so {1, 30} is 1800 seconds. Unit 7 matches no
  // known unit, and its delay of 10 is ignored.
  const std::vector<std::tuple<int, int, seconds>> cases = {
      {0, 5, seconds(5)}, {1, 30, seconds(30 * 60)}, {2, 24, seconds(24 * 3600)}, {0, 0, seconds(0)}, {7, 10, seconds(0)}};
  for (const auto& [unit, delay, after] : cases)
    EXPECT_EQ(AndroidNotificationController::FireTime(kNow, static_cast<FireTimeSettings>(unit), delay), kNow + after)
        << "unit " << unit << " delay " << delay;
}

TEST(FireTimeTest, ADelayBeyondWhatTheClockHoldsSaturatesInsteadOfWrappingIntoThePast) {
  using std::chrono::hours;
  const auto last = system_clock::time_point::max();
  // 3,000,000 hours is about 342 years, or 1.08e19 nanoseconds, while a signed 64-bit count ends
  // near 9.22e18. The largest int goes past that limit both as hours and as minutes.
  const std::vector<std::tuple<int, int>> cases = {{2, 3'000'000}, {2, std::numeric_limits<int>::max()},
                                                   {1, std::numeric_limits<int>::max()}};
  for (const auto& [unit, delay] : cases) {
    const auto fires = AndroidNotificationController::FireTime(kNow, static_cast<FireTimeSettings>(unit), delay);
    EXPECT_GT(fires, kNow + hours(24 * 365 * 200)) << "unit " << unit << " delay " << delay;
    EXPECT_LE(fires, last);
    // The two seconds of slack allow a result cut to a whole second, while still ruling out a cap
    // set well below the clock's end.
    EXPECT_GT(fires, last - std::chrono::seconds(2)) << "the clock's last second";
  }
  EXPECT_EQ(AndroidNotificationController::FireTime(kNow, FireTimeSettings::Hour, -5), kNow) << "a negative delay fires at once";
}

// The whole list is written once per scheduling, however long it is.
TEST(DesktopNotificationsTest, ABatchIsWrittenOnceWhateverItsLength) {
  datatest::TempDataFolder data;
  auto writesFor = [&](int count) {
    auto service = std::make_shared<platform::sdk::DesktopLocalNotifications>(data.path / "notifications.json", std::nullopt);
    AndroidNotificationController controller(service, [] { return kNow; });
    std::vector<Config::NotificationData> list(static_cast<std::size_t>(count));
    // Read after the controller exists, so a write made while setting it up is not counted against
    // the batch.
    const int before = service->writes();
    controller.ScheduleNotification(list);
    // Both runs share one file, so the run of 500 must replace the single entry left by the first
    // run, not add to it.
    EXPECT_EQ(service->pending().size(), static_cast<std::size_t>(count));
    return service->writes() - before;
  };
  EXPECT_EQ(writesFor(1), 1);
  EXPECT_EQ(writesFor(500), 1);
}

TEST(DesktopNotificationsTest, AWriteThatCannotBeDoneNamesWhatIsInTheWayAndNeverWaits) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> block;
    const char* cause;
    const char* kept;  // what was in the way, left as it is
  };
  // The folder holds a child, so it can be neither overwritten by a rename nor removed as an empty
  // one. Opening a FIFO for writing normally blocks until a reader appears, so a careless open
  // would hang this test instead of failing it.
  const Case cases[] = {
      {"a folder at the list's place",
       [](const std::filesystem::path& folder) { std::filesystem::create_directories(folder / "notifications.json/x"); },
       "Is a directory", "notifications.json/x"},
      {"a FIFO at the temporary file's place",
       [](const std::filesystem::path& folder) { ::mkfifo((folder / "notifications.json.tmp").c_str(), 0600); },
       "a FIFO, not a regular file", "notifications.json.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    datatest::TempDataFolder data;
    // The obstacle is in place before the service is built, so the service meets it from the
    // start.
    c.block(data.path);
    platform::sdk::DesktopLocalNotifications service(data.path / "notifications.json", std::nullopt);
    testing_support::LogCapture log;
    service.SendNotification({}, "channel_id");
    EXPECT_TRUE(log.Contains(c.cause)) << ::testing::PrintToString(log.lines);
    // A generic I/O message would hide the cause, so the specific one must appear without it.
    EXPECT_FALSE(log.Contains("Input/output error")) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(std::filesystem::exists(data.path / c.kept)) << "what is there is left as it is";
  }
}

TEST_F(NotificationsTest, AStartSchedulesEveryConfiguredNotificationInTheFileWithUtcTimes) {
  Start();
  StartNotifications();
  const json pending = Pending();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0]["title"], "We miss you");
  EXPECT_EQ(pending[0]["body"], "Come back");
  EXPECT_EQ(pending[0]["channel"], "channel_id");
  // The list keeps the configured order, not the order of firing: 24 hours, 30 minutes and 5
  // seconds after 18:00:00Z.
  EXPECT_EQ(pending[0]["fireTime"], "2026-12-26T18:00:00Z");
  EXPECT_EQ(pending[1]["fireTime"], "2026-12-25T18:30:00Z");
  EXPECT_EQ(pending[2]["fireTime"], "2026-12-25T18:00:05Z");
  ASSERT_EQ(service->channels().size(), 1u);
  EXPECT_EQ(service->channels()[0].name, "Default Channel");
  EXPECT_EQ(service->channels()[0].importance, 4);
}

// The title "We miss you" belongs to both "day" and "twin", and the first configured entry wins.
// The second start has a title that matches nothing, so the event count stays at one.
TEST_F(NotificationsTest, ATapIsReportedOnceWithTheFirstMatchingIdAndAnUnknownTitleIsNot) {
  Start();
  WaitForAnswer();
  StartNotifications("We miss you");
  notifications->SendLastClickedNotificationData();
  StartNotifications("Nobody sent this");
  testing_support::LogCapture log;
  notifications->SendLastClickedNotificationData();
  EXPECT_TRUE(log.Contains("Last Intented Notification null"));
  const auto sent = Sent();
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"notification_app_open"}));
  EXPECT_EQ(*Param(sent[0], "notification_id"), "day");
}

TEST_F(NotificationsTest, WithNotificationsOffNothingIsPendingAndATapIsNotRecognised) {
  Start();
  WaitForAnswer();
  // Must come before StartNotifications, because the start decides from this setting whether to
  // schedule. The tapped title is a configured one, so only the setting can keep it from being
  // reported.
  settings->NotifSettingChanged(false);
  StartNotifications("We miss you");
  EXPECT_TRUE(Pending().empty());
  notifications->SendLastClickedNotificationData();
  // Looks for this one name instead of an empty list, as other events may have been sent.
  for (const std::string& name : SentNames()) EXPECT_NE(name, "notification_app_open");
}

TEST_F(NotificationsTest, SwitchingOffEmptiesThePendingListAndOnAgainSchedulesAfresh) {
  Start();
  StartNotifications();
  ASSERT_EQ(Pending().size(), 3u);
  notifications->DisableNotification();
  EXPECT_TRUE(Pending().empty());
  notifications->EnableNotification();
  EXPECT_EQ(Pending().size(), 3u);
}

TEST_F(NotificationsTest, OffAndroidTheChannelIsRegisteredButNothingIsScheduledAtStart) {
  Start();
  auto options = platform::device::Options();
  auto ios = options;
  ios.os = platform::device::OsFamily::Ios;
  platform::device::Configure(ios);
  StartNotifications();
  // The device options are global to the process, so they are put back before the checks and later
  // tests see the original platform.
  platform::device::Configure(options);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(service->channels().size(), 1u);
}

}  // namespace
