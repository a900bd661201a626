/*
 * Checks how PersistenceManager stores records as JSON text under fixed keys, and how
 * SettingsManager loads, changes and reports the player's switches on top of it. The tests run
 * against a real SQLite store in a temporary folder, and a few open its file directly to see what
 * was written. A SettingsManager loads its record when constructed, so stored text has to be in
 * place before that. The store, the device options, the project container and the analytics report
 * are shared by the whole process, so the fixture puts the last three back after each test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "data/ConfigData.h"
#include "data/DataTestSupport.h"
#include "data/GameData.h"
#include "data/PersistenceManager.h"
#include "data/Settings.h"
#include "data/SettingsManager.h"
#include "platform/device/Device.h"
#include "platform/di/Container.h"
#include "platform/json/Json.h"

namespace Config {
// A record type that has no key.
struct Unlisted {
  int value = 0;
  // Names the field for the JSON code, so the type could be stored in every respect except that it
  // has no key.
  template <class Fields>
  void JsonFields(Fields& field) {
    field("value", value);
  }
};
}  // namespace Config

namespace {

using platform::log::Level;
using platform::Store;

// Stands in for the platform's notification service. It records the calls in order and holds back
// the permission answer until the test gives it, which makes the time between request and answer
// observable.
class FakeNotifications : public INotificationSwitch {
 public:
  void EnableNotification() override { calls.push_back("enable"); }
  void DisableNotification() override { calls.push_back("disable"); }
  platform::Subscription RequestPermissionForIos(std::function<void(bool)> callback) override {
    calls.push_back("permission");
    // The caller owns the returned subscription, and dropping it withdraws the request.
    return answered.Subscribe(std::move(callback));
  }
  // The user's answer, raised by the test.
  void Answer(bool granted) {
    answered.Invoke(granted);
    // A request is answered once; clearing the event keeps a later Answer from reaching the same
    // callback again.
    answered.Clear();
  }
  std::vector<std::string> calls;
  platform::Event<bool> answered;
};

class PersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::log::SetStderrEnabled(false); }
  void TearDown() override {
    // The report is static and the tests give it lambdas that capture their local variables by
    // reference. Those locals are gone by now, so a report left in place would write to dead
    // memory in the next test.
    SettingsManager::SetAnalyticsReport(nullptr);
    // Destroys the bound fake as well, so pointers from BindNotifications end here.
    platform::di::ResetProjectContainer();
    // Starts from the current options and changes just the system, so other device settings stay
    // as they are. Android is the starting point that tests without UseIos rely on.
    auto options = platform::device::Options();
    options.os = platform::device::OsFamily::Android;
    platform::device::Configure(options);
  }

  void UseIos() {
    auto options = platform::device::Options();
    options.os = platform::device::OsFamily::Ios;
    platform::device::Configure(options);
  }

  FakeNotifications* BindNotifications() {
    auto fake = std::make_unique<FakeNotifications>();
    // The container takes ownership, so the raw pointer is read before the move. It stays valid
    // until the container is reset.
    FakeNotifications* raw = fake.get();
    platform::di::ProjectContainer().BindInstance<INotificationSwitch>(std::move(fake));
    return raw;
  }

  datatest::TempDataFolder data;
  // True marks a development build, which is what allows DeleteAll to erase.
  PersistenceManager persistence{true};
};

TEST_F(PersistenceTest, FirstRunStartsWithEverySwitchOnAndWritesNothing) {
  SettingsManager settings(&persistence);
  EXPECT_EQ(settings.settings(), Settings{});
  // Comparing with Settings{} alone would pass whatever the defaults are, so the four values are
  // checked too.
  EXPECT_TRUE(settings.settings().music && settings.settings().effects && settings.settings().vibration &&
              settings.settings().notification);
  EXPECT_FALSE(Store().HasKey("settings"));
}

TEST_F(PersistenceTest, EachSwitchSavesThenNotifiesThenReports) {
  struct Case {
    const char* name;
    void (SettingsManager::*change)(bool);
    const char* stored;
  };
  // The reported name and the stored key can differ: the switch reported as "sound" is kept under
  // "effects".
  const Case cases[] = {
      {"music", &SettingsManager::MusicSettingChanged,
       R"({"music":false,"effects":true,"vibration":true,"notification":true})"},
      {"sound", &SettingsManager::SoundSettingChanged,
       R"({"music":true,"effects":false,"vibration":true,"notification":true})"},
      {"vibration", &SettingsManager::VibrationSettingChanged,
       R"({"music":true,"effects":true,"vibration":false,"notification":true})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the next manager would load the switch turned off by the previous case, and its
    // text would hold two false values instead of one.
    Store().DeleteAll();
    std::vector<std::string> order;
    // The report reads the store at the moment it runs, so the text it records proves that the
    // save came before it.
    SettingsManager::SetAnalyticsReport([&](const std::string& name, bool value) {
      order.push_back("report " + name + " " + (value ? "true" : "false") + " after " + Store().GetString("settings"));
    });
    SettingsManager settings(&persistence);
    // The listener compares its argument with the manager's own state, which shows that the state
    // was updated before the event was raised.
    settings.OnSettingsChanged.Add([&](const Settings& current) {
      order.push_back(std::string("changed ") + (current == settings.settings() ? "current" : "stale"));
    });
    (settings.*c.change)(false);
    EXPECT_EQ(Store().GetString("settings"), c.stored);
    EXPECT_EQ(order, (std::vector<std::string>{"changed current",
                                               "report " + std::string(c.name) + " false after " + c.stored}));
  }
}

TEST_F(PersistenceTest, NotificationSwitchOnAndroid) {
  // The service has to be bound for the calls to be recorded. On Android the switch takes effect
  // at once, with no permission step in between.
  FakeNotifications* notifications = BindNotifications();
  std::vector<std::string> reports;
  SettingsManager::SetAnalyticsReport(
      [&](const std::string& name, bool value) { reports.push_back(name + (value ? " on" : " off")); });
  SettingsManager settings(&persistence);
  int callbacks = 0;
  settings.NotifSettingChanged(false, [&](bool) { ++callbacks; });
  EXPECT_FALSE(settings.settings().notification);
  settings.NotifSettingChanged(true, [&](bool) { ++callbacks; });
  EXPECT_TRUE(settings.settings().notification);
  EXPECT_EQ(notifications->calls, (std::vector<std::string>{"disable", "enable"}));
  EXPECT_EQ(callbacks, 0) << "the callback belongs to the iOS permission path";
  EXPECT_EQ(reports, (std::vector<std::string>{"notification off", "notification on"}));
}

TEST_F(PersistenceTest, NotificationSwitchOnIosAsksForPermission) {
  UseIos();
  for (bool granted : {false, true}) {
    SCOPED_TRACE(granted ? "granted" : "refused");
    // Each round needs a fresh fake, because the calls recorded in the refused round would
    // otherwise still be in the list of the granted one.
    platform::di::ResetProjectContainer();
    FakeNotifications* notifications = BindNotifications();
    std::vector<std::string> reports;
    SettingsManager::SetAnalyticsReport(
        [&](const std::string& name, bool value) { reports.push_back(name + (value ? " on" : " off")); });
    // The switch starts off. With the default of on, the check that nothing changes before the
    // answer could not tell waiting from an early change.
    Store().SetString("settings", R"({"notification":false})");
    SettingsManager settings(&persistence);
    std::vector<bool> answers;
    settings.NotifSettingChanged(true, [&](bool answer) { answers.push_back(answer); });
    EXPECT_FALSE(settings.settings().notification) << "nothing changes before the answer";
    EXPECT_TRUE(reports.empty());
    // Without a subscriber the answer would reach nobody, and the checks below would fail for a
    // misleading reason.
    ASSERT_TRUE(notifications->answered.HasSubscribers());
    // The answer runs the rest of the change: the switch takes the value granted, is saved and
    // reported, and the caller's callback gets the same value. A refusal is therefore stored and
    // reported as off, but the service gets no disable call.
    notifications->Answer(granted);

    EXPECT_EQ(settings.settings().notification, granted);
    EXPECT_EQ(answers, std::vector<bool>{granted});
    EXPECT_EQ(Store().GetString("settings").find(granted ? R"("notification":true)" : R"("notification":false)") !=
                  std::string::npos,
              true);
    EXPECT_EQ(reports, std::vector<std::string>{granted ? "notification on" : "notification off"});
    EXPECT_EQ(notifications->calls, granted ? (std::vector<std::string>{"permission", "enable"})
                                            : (std::vector<std::string>{"permission"}));
  }
}

TEST_F(PersistenceTest, APermissionAnswerAfterTheSettingsAreGoneIsDropped) {
  UseIos();
  FakeNotifications* notifications = BindNotifications();
  int answers = 0;
  {
    // The inner scope destroys the manager while its request is still open. The manager holds the
    // subscription, so the callback goes with it; otherwise the answer would run code on a
    // destroyed object.
    SettingsManager settings(&persistence);
    settings.NotifSettingChanged(true, [&](bool) { ++answers; });
    ASSERT_TRUE(notifications->answered.HasSubscribers());
  }
  EXPECT_FALSE(notifications->answered.HasSubscribers()) << "the request went with its manager";
  notifications->Answer(true);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(notifications->calls, std::vector<std::string>{"permission"});
}

TEST_F(PersistenceTest, WithoutANotificationServiceTheSwitchIsStillStoredAndReported) {
  // Nothing is bound here. Android comes first because UseIos stays in force until TearDown. On
  // iOS there is no service to ask, so the switch must change at once instead of waiting for an
  // answer.
  for (bool ios : {false, true}) {
    SCOPED_TRACE(ios ? "iOS" : "Android");
    if (ios) UseIos();
    Store().DeleteAll();
    std::vector<std::string> reports;
    SettingsManager::SetAnalyticsReport([&](const std::string& name, bool) { reports.push_back(name); });
    SettingsManager settings(&persistence);
    // The callback argument can be left out.
    settings.NotifSettingChanged(false);
    settings.NotifSettingChanged(true);
    EXPECT_TRUE(settings.settings().notification);
    EXPECT_EQ(Store().GetString("settings"), R"({"music":true,"effects":true,"vibration":true,"notification":true})");
    EXPECT_EQ(reports, (std::vector<std::string>{"notification", "notification"}));
  }
}

TEST_F(PersistenceTest, OlderStoredSettingsKeepTheDefaultsOfMissingKeys) {
  // "vibration" is missing and keeps its default of true, while the unknown key "retired" is
  // ignored.
  Store().SetString("settings", R"({"music":false,"effects":true,"notification":false,"retired":1})");
  SettingsManager settings(&persistence);
  EXPECT_FALSE(settings.settings().music);
  EXPECT_TRUE(settings.settings().vibration);
  EXPECT_FALSE(settings.settings().notification);
}

TEST_F(PersistenceTest, UnreadableTextIsKeptAsideAndWhatWasReadIsStored) {
  struct Case {
    const char* name;
    const char* stored;
    const char* message;
    const char* storedAfter;
  };
  const char* kDefaults = R"({"music":true,"effects":true,"vibration":true,"notification":true})";
  // Text that is not a JSON object loses everything to the defaults. With a single value of the
  // wrong type, just that field falls back: "music" becomes true while "effects" keeps its stored
  // false.
  const Case cases[] = {
      {"not JSON", "{\"music\":fal", "stored \"settings\" cannot be read (", kDefaults},
      {"not an object", "[true,false]", "stored \"settings\" cannot be read (expected a JSON object", kDefaults},
      {"a value of the wrong type", R"({"music":"lots","effects":false})",
       "stored \"settings\" holds values of the wrong JSON type, read as their defaults: music; the stored value is "
       "kept under \"settings_unreadable\"",
       R"({"music":true,"effects":false,"vibration":true,"notification":true})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the copy made by the previous case; if that stayed, the next copy would go to
    // "settings_unreadable_2".
    Store().DeleteAll();
    Store().SetString("settings", c.stored);
    datatest::Log log;
    SettingsManager settings(&persistence);
    EXPECT_TRUE(settings.settings().music);
    EXPECT_EQ(Store().GetString("settings_unreadable"), c.stored);
    EXPECT_EQ(log.Errors(), 1) << log.All();
    EXPECT_TRUE(log.Has(Level::Error, std::string("[PersistenceManager] => ") + c.message)) << log.All();
    // What was read replaces the text at once, so the next start reads it without a word.
    EXPECT_EQ(Store().GetString("settings"), c.storedAfter);

    datatest::Log nextStart;
    // A second manager on the same store plays the part of the next start. It finds readable text,
    // so it logs no error and makes no second copy.
    SettingsManager again(&persistence);
    EXPECT_EQ(nextStart.Errors(), 0) << nextStart.All();
    EXPECT_FALSE(Store().HasKey("settings_unreadable_2"));
    // An ordinary save afterwards must leave the copy alone.
    again.MusicSettingChanged(false);
    EXPECT_EQ(Store().GetString("settings_unreadable"), c.stored);
  }
}

TEST_F(PersistenceTest, ParseErrorsGivePositionAndKindButNoStoredText) {
  // The text breaks off inside the last string, so the parser fails right after reading the user
  // id. The log line has to keep the column and the kind of error for diagnosis, without quoting
  // any of the stored value.
  const char* secret = R"({"music":true,"userId":"d3c0ffee-1234-5678-9abc-def012345678)";
  Store().SetString("settings", secret);
  datatest::Log log;
  SettingsManager settings(&persistence);
  ASSERT_EQ(log.Errors(), 1) << log.All();
  EXPECT_EQ(log.All().find("d3c0ffee"), std::string::npos) << log.All();
  EXPECT_EQ(log.All().find("last read"), std::string::npos) << log.All();
  EXPECT_NE(log.All().find("column"), std::string::npos) << log.All();
  EXPECT_NE(log.All().find("missing closing quote"), std::string::npos) << log.All();
}

TEST_F(PersistenceTest, AStoredRowOfAnotherSqlKindIsCopiedExactlyBeforeTheDefaultsReplaceIt) {
  // Rows as another program (or a damaged copy) could leave them: the game itself writes only text.
  struct Case {
    const char* value;   // as SQL
    const char* logged;  // the kind as the log line names it
    const char* stored;  // typeof(value) ':' quote(value) of the copy
  };
  const Case cases[] = {
      {"x'00ff7b22'", "blob", "blob:X'00FF7B22'"},
      {"42", "integer", "integer:42"},
      {"2.5", "real number", "real:2.5"},
      {"NULL", "null", "null:NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The store has to let go of its file before the test deletes it and builds a new one by hand.
    platform::CloseStore();
    std::filesystem::remove(data.path / "store.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.path / "store.db").c_str(), &db), SQLITE_OK);
    // The value column has no declared type, so SQLite keeps each value in the kind it was
    // inserted with. Declared as TEXT, the column would turn 42 into the text '42' and the case
    // would test nothing.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr), SQLITE_OK);
    // The value is spliced in as SQL source, because a bound string would arrive as text.
    const std::string insert = std::string("INSERT INTO kv VALUES('settings', ") + c.value + ")";
    ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    platform::OpenStore(data.path);

    datatest::Log log;
    {
      SettingsManager settings(&persistence);
      EXPECT_EQ(settings.settings(), Settings{});
    }
    EXPECT_EQ(log.Errors(), 1) << log.All();
    EXPECT_TRUE(log.Has(Level::Error, std::string("is stored as a ") + c.logged + ", not as text")) << log.All();
    // The test's own connection sees just what has been committed to the file, so the store is
    // closed before reading.
    platform::CloseStore();

    ASSERT_EQ(sqlite3_open((data.path / "store.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // Column 0 describes the current row and column 1 the copy. typeof with quote gives kind and
    // content in one string, so 42 reads as integer:42, and a stored NULL reads as null:NULL,
    // distinct from a missing row, which would give a plain NULL.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT (SELECT typeof(value) || ':' || quote(value) FROM kv WHERE key = 'settings'), "
                                 "(SELECT typeof(value) || ':' || quote(value) FROM kv WHERE key = "
                                 "'settings_unreadable')",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is released by sqlite3_finalize, so both columns are
    // copied into strings first.
    const std::string original = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    const std::string current = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_EQ(original, c.stored);
    EXPECT_EQ(current, "text:'{\"music\":true,\"effects\":true,\"vibration\":true,\"notification\":true}'");
    platform::OpenStore(data.path);
  }
}

TEST_F(PersistenceTest, ASecondUnreadableTextDoesNotReplaceTheFirstCopy) {
  Store().SetString("settings", "first garbage");
  SettingsManager first(&persistence);
  // The first manager has already replaced the unreadable text with defaults; this overwrites them
  // with new garbage. The second copy takes the next numbered key, so the oldest copy survives.
  Store().SetString("settings", "second garbage");
  SettingsManager second(&persistence);
  EXPECT_EQ(Store().GetString("settings_unreadable"), "first garbage");
  EXPECT_EQ(Store().GetString("settings_unreadable_2"), "second garbage");
}

TEST_F(PersistenceTest, ATypeWithoutAKeyIsNeitherWrittenNorRead) {
  datatest::Log log;
  persistence.Save(Config::Unlisted{3});
  EXPECT_EQ(persistence.Load<Config::Unlisted>(), nullptr);
  // Save and Load each log the missing key once, which makes two lines. The store stays
  // unmodified, as Save gives up before writing.
  EXPECT_EQ(log.Count("[PersistenceManager] => key for Config.Unlisted doesn't exist"), 2) << log.All();
  EXPECT_FALSE(Store().HasKey("Unlisted"));
  EXPECT_FALSE(Store().IsDirty());
}

// These keys are part of the saved format: after a rename, records stored under the old key would
// no longer be found.
TEST_F(PersistenceTest, TheKeysOfTheStoredRecords) {
  EXPECT_EQ(persistence.KeyFor<Settings>(), "settings");
  EXPECT_EQ(persistence.KeyFor<Config::ConfigData>(), "game_config");
  EXPECT_EQ(persistence.KeyFor<GameData>(), "game_data");
}

TEST_F(PersistenceTest, SaveToDiskCommitsTheStoreToItsFile) {
  Settings muted;
  muted.music = false;
  // Save changes the store but leaves it dirty; the file gets the value with SaveToDisk.
  persistence.Save(muted);
  EXPECT_TRUE(Store().IsDirty());
  persistence.SaveToDisk();
  EXPECT_FALSE(Store().IsDirty());

  // A separate connection sees committed data only, so finding the row here while the store is
  // still open proves the commit.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data.path / "store.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'settings'", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
               R"({"music":false,"effects":true,"vibration":true,"notification":true})");
  // The statement has to be finalized first, as sqlite3_close refuses to close a connection that
  // still has one.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(PersistenceTest, DeleteAllErasesOnlyInDevelopmentBuilds) {
  Store().SetString("settings", "{}");
  // This key belongs to none of the manager's records, so its removal below shows that DeleteAll
  // empties the whole store.
  Store().SetInt("user_agreement", 1);
  {
    datatest::Log log;
    // In a release build DeleteAll does nothing and logs nothing. The block ends this log before
    // the development build is tried on the same data.
    PersistenceManager release(false);
    release.DeleteAll();
    EXPECT_TRUE(Store().HasKey("settings"));
    EXPECT_TRUE(Store().HasKey("user_agreement"));
    EXPECT_TRUE(log.lines.empty());
  }
  datatest::Log log;
  persistence.DeleteAll();
  EXPECT_FALSE(Store().HasKey("settings"));
  EXPECT_FALSE(Store().HasKey("user_agreement"));
  EXPECT_TRUE(log.Has(Level::Info, "[PersistenceManager] => Deleted all local data"));
}

}  // namespace
