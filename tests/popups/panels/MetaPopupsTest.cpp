// The settings, rate, update and notification popups on the real popup layer, tapped through the
// pointer: what each button does, what each reports, and when each closes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/GameConfigManager.h"
#include "data/NotificationSwitch.h"
#include "data/PersistenceManager.h"
#include "data/SettingsManager.h"
#include "platform/device/Device.h"
#include "platform/di/Container.h"
#include "platform/ui/Text.h"
#include "popups/MetaPopupRequests.h"
#include "popups/NotificationPopupController.h"
#include "popups/RatePopupController.h"
#include "popups/SettingsPopupController.h"
#include "popups/ToggleButton.h"
#include "popups/UpdatePopupController.h"
#include "popups/PopupTestSupport.h"
#include "popups/UiReports.h"

namespace {

using popuptest::kDt;

constexpr const char* kAppId = "org.quobble.test";
// Contains the same identifier as kAppId. The rate tests expect this address from the device's
// identifier alone, so the two constants must change together.
constexpr const char* kStoreUrl = "market://details?id=org.quobble.test";


class MetaPopupsTest : public popuptest::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // The device options are shared by the whole process, so the previous ones are kept here and
    // put back in TearDown for the tests that follow.
    deviceBefore = platform::device::Options();
    platform::device::DeviceOptions device = deviceBefore;
    // With this set, the tests look for an opened store page as an "open address" line in the log.
    device.headless = true;
    device.appIdentifier = kAppId;
    platform::device::Configure(device);
    analytics = std::make_unique<popuptest::UiReports>();
    data = std::make_unique<frametest::TempDataFolder>();
    persistence = std::make_unique<PersistenceManager>(true);
    settings = std::make_unique<SettingsManager>(persistence.get());
    config.OnInitialize("quobble", Environment::EnvironmentType::Local);
    // The callback is static and captures this fixture, so TearDown has to replace it before the
    // fixture is destroyed.
    SettingsManager::SetAnalyticsReport([this](const std::string& name, bool on) { settingsReports.emplace_back(name, on); });
    // The registered panels include these four.
    Build();
    // Has to follow Build, which creates the panel. The panel gets raw pointers, so settings and
    // config must outlive it.
    Panel<SettingsPopupController>()->OnInject(settings.get(), &config);
  }
  void TearDown() override {
    // Cleared first, so that nothing done during tear-down can report into the fixture. The panels
    // then go before the settings they point to, and the settings before the persistence.
    SettingsManager::SetAnalyticsReport({});
    PopupTest::TearDown();
    analytics.reset();
    settings.reset();
    persistence.reset();
    data.reset();
    platform::device::Configure(deviceBefore);
  }

  // Presents a default request. The 0.4 s wait carries the popup past its scale-in, after which
  // its buttons answer; passing false lets a test act during it. Handlers added to the returned
  // request miss whatever was raised in that time, so a test needing flags or handlers earlier
  // must build its own request.
  template <class Request>
  std::shared_ptr<Request> Show(bool waitUntilShown = true) {
    auto request = std::make_shared<Request>();
    manager->Present(request, true);
    if (waitUntilShown) Advance(0.4f);
    return request;
  }

  platform::device::DeviceOptions deviceBefore;
  std::unique_ptr<frametest::TempDataFolder> data;
  std::unique_ptr<PersistenceManager> persistence;
  std::unique_ptr<SettingsManager> settings;
  Config::GameConfigManager config;
  // Collects the names that the popups report, in order. The settings' own reports go to
  // settingsReports instead.
  std::unique_ptr<popuptest::UiReports> analytics;
  std::vector<std::pair<std::string, bool>> settingsReports;
};

// --- settings ------------------------------------------------------------------------------------

TEST_F(MetaPopupsTest, SettingsShowTheStoredValuesWithoutCallingTheSettings) {
  settings->MusicSettingChanged(false);
  settings->VibrationSettingChanged(false);
  // The two changes above were reported as well. Dropping them here means the empty check further
  // down speaks only of opening the popup.
  settingsReports.clear();
  auto* popup = Panel<SettingsPopupController>();
  Show<SettingsPopupRequest>();

  ASSERT_TRUE(Shown(popup));
  EXPECT_FALSE(popup->musicToggle()->state());
  EXPECT_TRUE(popup->soundToggle()->state());
  EXPECT_FALSE(popup->vibrationToggle()->state());
  EXPECT_TRUE(popup->notifToggle()->state());
  // The stored value is put in place at once. A switch sliding to it on opening would look like a
  // change the player made.
  EXPECT_FALSE(popup->musicToggle()->animating());
  EXPECT_TRUE(settingsReports.empty());
  EXPECT_EQ(analytics->Count("settings"), 1);
  // If the version were empty, an unset label would match it and the comparison below would prove
  // nothing.
  ASSERT_FALSE(config.GameVersion().empty());
  EXPECT_EQ(popup->versionText()->text(), config.GameVersion());
}

TEST_F(MetaPopupsTest, EachSwitchSavesItsSettingAtOnce) {
  auto* popup = Panel<SettingsPopupController>();
  Show<SettingsPopupRequest>();
  const struct {
    const char* name;
    ToggleButton* toggle;
    // A pointer to member lets one loop read a different setting for each switch, through
    // settings().*field.
    bool Settings::*field;
  } switches[] = {{"music", popup->musicToggle(), &Settings::music},
                  {"sound", popup->soundToggle(), &Settings::effects},
                  {"vibration", popup->vibrationToggle(), &Settings::vibration},
                  {"notification", popup->notifToggle(), &Settings::notification}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.name);
    settingsReports.clear();
    // All four settings start on, so a single tap must leave the setting off.
    Tap(s.toggle);
    EXPECT_FALSE(settings->settings().*s.field);
    // Saved: a fresh read of the store has it.
    PersistenceManager reread(true);
    // The first manager is still alive and nothing has been closed, so the new value can only be
    // found here if the tap itself wrote it.
    SettingsManager stored(&reread);
    EXPECT_FALSE(stored.settings().*s.field);
    // Exactly one report per tap. The assertion also stops the test before element 0 of an empty
    // list is read.
    ASSERT_EQ(settingsReports.size(), 1u);
    EXPECT_EQ(settingsReports[0], std::make_pair(std::string(s.name), false));
    // Lets the switch finish its animation before the next one is tapped.
    Advance(0.4f);
  }
  EXPECT_TRUE(Shown(popup));
}

TEST_F(MetaPopupsTest, ReopenedSettingsShowTheLastChange) {
  auto* popup = Panel<SettingsPopupController>();
  Show<SettingsPopupRequest>();
  Tap(popup->soundToggle());
  Advance(0.4f);
  Tap(popup->closeButton());
  // Closing is animated, so the popup counts as gone only after this wait. Presenting again sooner
  // would not test a real reopening.
  Advance(0.6f);
  ASSERT_FALSE(Shown(popup));
  settingsReports.clear();
  Show<SettingsPopupRequest>();
  EXPECT_FALSE(popup->soundToggle()->state());
  EXPECT_TRUE(popup->musicToggle()->state());
  EXPECT_TRUE(settingsReports.empty());
  // Each opening is reported, so the second one brings the count to 2.
  EXPECT_EQ(analytics->Count("settings"), 2);
}

TEST_F(MetaPopupsTest, TheSettingsRateButtonOpensTheStoreAndTheSettingsStay) {
  auto* popup = Panel<SettingsPopupController>();
  Show<SettingsPopupRequest>();
  // Capturing starts after the popup is up, so only what the tap writes is searched for the
  // address.
  testing_support::LogCapture log;
  Tap(popup->rateButton());
  Advance(0.5f);
  EXPECT_TRUE(log.Contains(kStoreUrl));
  EXPECT_EQ(analytics->Count("rate_button"), 1);
  EXPECT_TRUE(Shown(popup));
  // Unlike the rate popup, which closes after its rate button, the settings must still be both
  // shown and current.
  EXPECT_EQ(manager->currentPopup(), popup);
}

class RefusingNotifications : public INotificationSwitch {
 public:
  void EnableNotification() override { ++enabled; }
  void DisableNotification() override { ++disabled; }
  // Answers no before it returns, so the caller gets the refusal before it holds the subscription.
  // The returned subscription is empty because nothing is left to cancel.
  platform::Subscription RequestPermissionForIos(std::function<void(bool)> callback) override {
    ++asked;
    callback(false);
    return {};
  }
  int enabled = 0, disabled = 0, asked = 0;
};

TEST_F(MetaPopupsTest, OnIosARefusedPermissionTurnsTheNotificationSwitchBackOff) {
  // Starts from the options set in SetUp, so the headless flag and the identifier stay and only
  // the system family changes.
  platform::device::DeviceOptions ios = platform::device::Options();
  ios.os = platform::device::OsFamily::Ios;
  platform::device::Configure(ios);
  RefusingNotifications notifications;
  platform::di::ProjectContainer().BindInstance<INotificationSwitch>(&notifications);
  // Switched off first, so that the tap below is an attempt to turn it on and has to ask for
  // permission.
  settings->NotifSettingChanged(false);
  auto* popup = Panel<SettingsPopupController>();
  Show<SettingsPopupRequest>();
  ASSERT_FALSE(popup->notifToggle()->state());

  Tap(popup->notifToggle());
  // Long enough for the switch to move on and then back again, so what is checked is its resting
  // state.
  Advance(1.0f);
  EXPECT_EQ(notifications.asked, 1);
  // Permission is asked before anything is enabled, so a refusal must leave this at 0 and the
  // stored setting off.
  EXPECT_EQ(notifications.enabled, 0);
  EXPECT_FALSE(popup->notifToggle()->state());
  EXPECT_FALSE(popup->notifToggle()->animating());
  EXPECT_FALSE(settings->settings().notification);
}

// --- rate ----------------------------------------------------------------------------------------

TEST_F(MetaPopupsTest, TheRateButtonOpensTheStorePageAndCloses) {
  auto* popup = Panel<RatePopupController>();
  auto request = Show<RatePopupRequest>();
  int rated = 0;
  request->OnRateClicked.Add(popup, [&] { ++rated; });
  EXPECT_EQ(analytics->Count("rate_popup"), 1);
  testing_support::LogCapture log;
  // The log, the report and the event are all checked without a further Advance: they belong to
  // the tap itself, while the closing takes until the wait below.
  Tap(popup->rateButton());
  EXPECT_TRUE(log.Contains(std::string("open address ") + kStoreUrl));
  EXPECT_EQ(analytics->Count("rate_button"), 1);
  EXPECT_EQ(rated, 1);
  Advance(0.5f);
  EXPECT_FALSE(Shown(popup));
}

TEST_F(MetaPopupsTest, LaterIsReportedEvenBeforeThePopupHasScaledIn) {
  auto* popup = Panel<RatePopupController>();
  Show<RatePopupRequest>(false);
  // Two frames start the scale-in and leave it unfinished.
  Step(2, kDt);
  // Still scaling in (the buttons move under the finger, so their clicks are raised directly): later
  // is counted but closes nothing, and rate does nothing.
  ASSERT_FALSE(popup->isVisible());
  testing_support::LogCapture log;
  popup->laterButton()->OnClickEvent.Invoke();
  popup->rateButton()->OnClickEvent.Invoke();
  EXPECT_EQ(analytics->Count("rate_later_button"), 1);
  EXPECT_EQ(analytics->Count("rate_button"), 0);
  EXPECT_FALSE(log.Contains(kStoreUrl));
  Advance(0.5f);
  EXPECT_TRUE(Shown(popup));
  // Now that the popup is visible, the same button reports again, taking the count from 1 to 2,
  // and this time also closes it.
  Tap(popup->laterButton());
  Advance(0.5f);
  EXPECT_EQ(analytics->Count("rate_later_button"), 2);
  EXPECT_FALSE(Shown(popup));
}

// --- update --------------------------------------------------------------------------------------

TEST_F(MetaPopupsTest, AnOptionalUpdateClosesWithEitherButton) {
  auto* popup = Panel<UpdatePopupController>();
  // Both rounds use the same scene, so each must end with no current popup before the next request
  // is presented.
  for (bool byUpdate : {true, false}) {
    SCOPED_TRACE(byUpdate ? "update" : "later");
    auto request = Show<UpdatePopupRequest>();
    int updates = 0;
    request->OnUpdateClicked.Add(popup, [&] { ++updates; });
    ASSERT_TRUE(popup->laterButton()->gameObject()->activeSelf());
    Tap(byUpdate ? popup->updateButton() : popup->laterButton());
    EXPECT_EQ(updates, byUpdate ? 1 : 0);
    Advance(0.6f);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(manager->currentPopup(), nullptr);
  }
  // The update popup reports nothing to analytics, neither on opening nor for either button.
  EXPECT_TRUE(analytics->names().empty());
}

TEST_F(MetaPopupsTest, ARequiredUpdateOpensTheStoreAndStaysOpen) {
  auto* popup = Panel<UpdatePopupController>();
  // Built by hand because the flags and the address have to be set before Present, and Show
  // creates and presents in one go.
  auto request = std::make_shared<UpdatePopupRequest>();
  request->setRequired(true);
  request->setShouldDismiss(false);
  request->setStoreUrl(kStoreUrl);
  int updates = 0;
  request->OnUpdateClicked.Add(popup, [&] { ++updates; });
  manager->Present(request, true);
  Advance(0.4f);
  EXPECT_FALSE(popup->laterButton()->gameObject()->activeSelf());
  testing_support::LogCapture log;
  // The second tap shows that the button still works after the first one has opened the store.
  for (int i = 0; i < 2; ++i) {
    Tap(popup->updateButton());
    Advance(0.5f);
  }
  EXPECT_EQ(updates, 2);
  EXPECT_TRUE(log.Contains(kStoreUrl));
  EXPECT_TRUE(Shown(popup));
  EXPECT_EQ(manager->currentPopup(), popup);

  // The later button stays hidden for the rest of the scene, also for an optional update.
  request->Dismiss.Invoke();
  Advance(0.6f);
  Show<UpdatePopupRequest>();
  EXPECT_FALSE(popup->laterButton()->gameObject()->activeSelf());
}

// --- notification --------------------------------------------------------------------------------

TEST_F(MetaPopupsTest, TheNotificationPopupReportsEachAnswer) {
  auto* popup = Panel<NotificationPopupController>();
  const struct {
    bool allow;
    const char* report;
  } cases[] = {{true, "notification_allow"}, {false, "notification_refuse"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    // Both cases share one scene and one list of reports, so the list is emptied to compare it
    // exactly.
    analytics->clear();
    auto request = Show<NotificationPopupRequest>();
    int allowed = 0;
    request->OnOkClicked.Add(popup, [&] { ++allowed; });
    EXPECT_EQ(analytics->names(), std::vector<std::string>{"notification_popup"});
    Tap(c.allow ? popup->okButton() : popup->dontAllowButton());
    Advance(0.6f);
    // The outer parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(analytics->names(), (std::vector<std::string>{"notification_popup", c.report}));
    EXPECT_EQ(allowed, c.allow ? 1 : 0);
    EXPECT_FALSE(Shown(popup));
  }
}

TEST_F(MetaPopupsTest, NothingIsReportedWithoutAnAnalyticsService) {
  // Takes away the container after SetUp, leaving the popup nowhere to find an analytics service.
  // Showing and closing must work regardless.
  MainContainerAccess::MainContainer = nullptr;
  auto* popup = Panel<NotificationPopupController>();
  Show<NotificationPopupRequest>();
  Tap(popup->okButton());
  Advance(0.6f);
  EXPECT_TRUE(analytics->names().empty());
  EXPECT_FALSE(Shown(popup));
}

}  // namespace
