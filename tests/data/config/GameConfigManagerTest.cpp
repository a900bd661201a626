/*
 * Drives the configuration manager over real HTTP on the loopback address and through the packaged
 * copies. A test sets what a local server answers, points the address prefix at it, calls
 * OnInitialize and steps frames until the manager is initialised; an answer that fails to parse or
 * breaks a rule ends in the packaged copy. With no network, a local environment or no host set,
 * the packaged copy is read within the call. Reachability and prefix outlive a manager, so the
 * fixture puts them back after a test.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "platform/app/StartFailure.h"
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "data/ConfigUrl.h"
#include "data/DataTestSupport.h"
#include "data/GameConfigManager.h"
#include "platform/device/Device.h"
#include "platform/net/Reachability.h"
#include "support/AppFixture.h"
#include "support/LoopbackPort.h"

using testing_support::LoopbackPort;

namespace {

using Config::GameConfigManager;
using Environment::EnvironmentType;
using platform::log::Level;

constexpr const char* kServerConfig = R"({"version":"server:7","episodeConfigs":[{"id":"SeaFood","no":1}]})";

// Answers every path with what the test set, and counts the requests that reached it.
class ConfigServer {
 public:
  ConfigServer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      ++requests;
      lastPath = request.path;
      response.status = status;
      response.set_content(body, contentType);
    });
    // Closing a connection after one answer leaves no worker waiting on an idle connection when
    // the destructor joins the thread.
    server_.set_keep_alive_max_count(1);
    // The port is chosen and bound before the thread starts, so Prefix() is right as soon as the
    // constructor returns, and servers can follow one another without a fixed port.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping a server that has not begun listening does nothing, and the join would then wait for ever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes listen_after_bind return. The join must come after it and before the members go,
  // since the thread uses server_, and destroying a std::thread that is still joinable ends the
  // program.
  ~ConfigServer() {
    server_.stop();
    thread_.join();
  }
  std::string Prefix() const { return "http://127.0.0.1:" + std::to_string(port_); }

  std::atomic<int> requests{0};
  // Written by the server thread without a lock, so tests read it after the manager has finished
  // its download.
  std::string lastPath;
  // This field and the next two are read by the handler without a lock, so a test sets them before
  // OnInitialize sends the request.
  int status = 200;
  std::string body;
  std::string contentType = "application/json";

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};


class GameConfigManagerTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Forced so that the outcome does not depend on the machine's own connection; tests that want
    // to be offline override it.
    platform::net::ForceReachability(platform::net::Reachability::ViaLocalNetwork);
  }
  void TearDown() override {
    platform::net::ForceReachability(std::nullopt);
    ConfigUrl::SetPrefix("");
    AppTest::TearDown();
  }

  // Steps frames until the manager is initialised. The bound only keeps a broken build from hanging;
  // nothing here depends on how long a transfer takes.
  void StepUntilInitialized(const GameConfigManager& manager) {
    // The bound is 3000 frames. With a sleep of 5 ms in each unfinished one, that is at least 15 s
    // of real time and 50 s of stepped time, well beyond the manager's 5 s limit. The sleep gives
    // the transfer real time to move between frames.
    for (int frame = 0; frame < 3000 && !manager.IsInitialized(); ++frame) {
      Step(1, 1.0f / 60);
      if (!manager.IsInitialized()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(manager.IsInitialized());
  }

  // Reads the version out of the packaged file itself, so the tests need no change when that file
  // does. A missing file fails the expectation and gives an empty string, as does a file without a
  // label.
  static std::string PackagedVersion(const char* path) {
    Config::ConfigData config;
    auto text = platform::AppResources().LoadText(path);
    EXPECT_TRUE(text.has_value()) << path;
    platform::json::FromText(text.value_or(""), config);
    return config.version.value_or("");
  }
};

TEST_F(GameConfigManagerTest, AddressesAreBuiltFromTheHostSettingAndTheGameName) {
  // This prefix ends in a slash and the test server's Prefix() does not; both must lead to exactly
  // one slash before "game".
  ConfigUrl::SetPrefix("https://cdn.example.org/base/");
  EXPECT_EQ(GameConfigManager::ProductionAddress("quobble"), "https://cdn.example.org/base/game/quobble/config.json");
  EXPECT_EQ(GameConfigManager::DevelopmentAddress("quobble"),
            "https://cdn.example.org/base/game/quobble/config_development.json");
  ConfigUrl::SetPrefix("");
  EXPECT_EQ(ConfigUrl::Prefix().rfind("https://", 0), 0u) << "the default must not reach a real host";
}

TEST_F(GameConfigManagerTest, AValidBodyIsTakenOverFromTheServer) {
  ConfigServer server;
  server.body = kServerConfig;
  ConfigUrl::SetPrefix(server.Prefix());
  datatest::Log log;
  GameConfigManager manager;
  int loaded = 0;
  manager.OnConfigLoaded.Add([&] { ++loaded; });

  manager.OnInitialize("quobble", EnvironmentType::Production);
  EXPECT_FALSE(manager.IsInitialized()) << "a download ends in a later frame";
  StepUntilInitialized(manager);

  EXPECT_EQ(server.lastPath, "/game/quobble/config.json");
  ASSERT_TRUE(manager.ConfigData());
  EXPECT_EQ(manager.ConfigData()->episodeConfigs.at(0).id(), "SeaFood");
  // From "server:7" the piece after the colon goes in front of the app's version, joined by a
  // point: an app at 1.4 would show 7.1.4.
  EXPECT_EQ(manager.GameVersion(), "7." + std::string(platform::device::AppVersion()));
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(log.Has(Level::Info, "[Config.GameConfigManager] => Config loaded from server!"));
  EXPECT_EQ(log.Count("Local Config Loaded!"), 0);
}

TEST_F(GameConfigManagerTest, DevelopmentRequestsTheDevelopmentFile) {
  ConfigServer server;
  server.body = kServerConfig;
  ConfigUrl::SetPrefix(server.Prefix());
  GameConfigManager manager;
  manager.OnInitialize("quobble", EnvironmentType::Development);
  StepUntilInitialized(manager);
  EXPECT_EQ(server.lastPath, "/game/quobble/config_development.json");
}

// A bad status, bad syntax and bad content all come to the same end: one request, one error line
// and the packaged copy. {"error":"maintenance"} is valid JSON, so it is refused for what it lacks
// and not for its syntax.
TEST_F(GameConfigManagerTest, AnswersThatAreNotAConfigurationEndInThePackagedCopy) {
  struct Case {
    const char* name;
    int status;
    const char* contentType;
    const char* body;
  };
  // The nesting sits in the value of a known key and makes about 2 MB of text; a parser that
  // recursed without a limit would run out of stack. The string is a named local because the table
  // keeps a pointer into it through c_str().
  const std::string deep = R"({"version":"x:1","episodeConfigs":[{"id":"Chinese","numLevels":)" +
                           std::string(1000000, '[') + std::string(1000000, ']') + "}]}";
  const Case cases[] = {
      {"a million nested arrays", 200, "application/json", deep.c_str()},
      {"404 page", 404, "text/html", "<html><body><h1>404 Not Found</h1></body></html>"},
      {"500", 500, "text/plain", "Internal Server Error"},
      {"500 with an empty body", 500, "text/plain", ""},
      {"garbage", 200, "application/json", "{{{\"version\": oops"},
      {"empty body", 200, "application/json", ""},
      {"JSON null", 200, "application/json", "null"},
      {"JSON array", 200, "application/json", "[1,2,3]"},
      {"an object that is no configuration", 200, "application/json", R"({"error":"maintenance"})"},
      {"an episode without id", 200, "application/json", R"({"episodeConfigs":[{"no":1}]})"},
  };
  const std::string packaged = PackagedVersion(GameConfigManager::kProductionCopy);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the manager, so the manager is destroyed first, while the server still runs.
    ConfigServer server;
    server.status = c.status;
    server.contentType = c.contentType;
    server.body = c.body;
    ConfigUrl::SetPrefix(server.Prefix());
    datatest::Log log;
    GameConfigManager manager;
    manager.OnInitialize("quobble", EnvironmentType::Production);
    StepUntilInitialized(manager);

    // A failed answer is not asked for again, not even after a 500.
    EXPECT_EQ(server.requests, 1);
    ASSERT_TRUE(manager.ConfigData());
    EXPECT_EQ(manager.ConfigData()->version.value_or(""), packaged);
    EXPECT_FALSE(manager.ConfigData()->episodeConfigs.empty());
    EXPECT_EQ(log.Errors(), 1) << log.All();
    EXPECT_EQ(log.Count("[Config.GameConfigManager] => Local Config Loaded!"), 1);
    EXPECT_EQ(log.Count("Config loaded from server!"), 0);
  }
}

// These bodies are well-formed JSON but break a rule on range, type or naming. One such value
// refuses the whole download; it is not repaired. The error line names the first problem with its
// path and counts the rest: in the last row itemPriceIncrement 5000 is named, and orderDuration 0
// becomes "1 more problem".
TEST_F(GameConfigManagerTest, AnImpossibleConfigurationEndsInThePackagedCopyWithItsFirstProblem) {
  struct Case {
    const char* body;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"episodeConfigs":[{"id":"Chinese","numLevels":0}]})", "episodeConfigs[0].numLevels: must be from 1"},
      {R"({"episodeConfigs":[{"id":"Chinese","numLevels":"15"}]})", "episodeConfigs[0].numLevels: has the wrong JSON type"},
      {R"({"episodeConfigs":[{"id":"Chinese","offerFrequency":0}]})", "episodeConfigs[0].offerFrequency: must be at least 1"},
      {R"({"episodeConfigs":[{"id":"Chinese","numCustomerInterval":[5,3]}]})", "episodeConfigs[0].numCustomerInterval:"},
      {R"({"episodeConfigs":[{"id":"../../etc"}]})", "episodeConfigs[0].id: must be a plain name"},
      // Tuning out of its bounds, as a configuration host might serve it.
      {R"({"episodeConfigs":[{"id":"Chinese","orderDuration":0.001}]})",
       "episodeConfigs[0].orderDuration: must be from 1 to 300 (found 0.001)"},
      {R"({"episodeConfigs":[{"id":"Chinese","orderDuration":1000000}]})",
       "episodeConfigs[0].orderDuration: must be from 1 to 300 (found 1000000)"},
      {R"({"episodeConfigs":[{"id":"Chinese","itemBasePrice":1e30}]})",
       "episodeConfigs[0].itemBasePrice: must be from 0 to 1000 (found 1e+30)"},
      {R"({"episodeConfigs":[{"id":"Chinese","itemPriceIncrement":5000,"orderDuration":0}]})",
       "episodeConfigs[0].itemPriceIncrement: must be from 0 to 1000 (found 5000) (and 1 more problem)"},
  };
  const std::string packaged = PackagedVersion(GameConfigManager::kProductionCopy);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ConfigServer server;
    server.body = c.body;
    ConfigUrl::SetPrefix(server.Prefix());
    datatest::Log log;
    GameConfigManager manager;
    manager.OnInitialize("quobble", EnvironmentType::Production);
    StepUntilInitialized(manager);
    ASSERT_TRUE(manager.ConfigData());
    EXPECT_EQ(manager.ConfigData()->version.value_or(""), packaged);
    EXPECT_EQ(log.Errors(), 1) << log.All();
    EXPECT_TRUE(log.Has(Level::Error, std::string("[Config.GameConfigManager] => the downloaded configuration is not "
                                                  "usable: ") + c.problem))
        << log.All();
  }
}

TEST_F(GameConfigManagerTest, AServerThatNeverAnswersEndsInThePackagedCopyAfterTheTimeOut) {
  EXPECT_EQ(GameConfigManager::kDownloadTimeoutSeconds, 5);
  LoopbackPort silent(true);
  ConfigUrl::SetPrefix(silent.Prefix());
  datatest::Log log;
  GameConfigManager manager;
  // Set before OnInitialize, so the download gives up after 0.3 s instead of the 5 s checked
  // above.
  manager.SetDownloadTimeoutForTests(0.3f);
  manager.OnInitialize("quobble", EnvironmentType::Development);
  StepUntilInitialized(manager);

  EXPECT_TRUE(log.Has(Level::Error, "[Config.GameConfigManager] => Config failed! => ")) << log.All();
  EXPECT_EQ(log.Count("Local Config Loaded!"), 1);
  // Development falls back to its own packaged file, not to the production one.
  EXPECT_EQ(manager.ConfigData()->version.value_or(""), PackagedVersion(GameConfigManager::kDevelopmentCopy));
}

TEST_F(GameConfigManagerTest, AManagerThatGoesDuringTheDownloadStopsItAndIsNeverTouchedAgain) {
  LoopbackPort silent(true);
  ConfigUrl::SetPrefix(silent.Prefix());
  datatest::Log log;
  // Held by pointer so that the test can destroy the manager in the middle of the transfer.
  auto manager = std::make_unique<GameConfigManager>();
  manager->SetDownloadTimeoutForTests(0.2f);
  manager->OnInitialize("quobble", EnvironmentType::Development);
  Step(2);
  ASSERT_EQ(platform::Routines::Current().count(), 1u) << "the download is under way";
  manager.reset();
  Step();
  EXPECT_EQ(platform::Routines::Current().count(), 0u) << "the download went with its manager";
  // Past the time-out nothing answers: no failure line, no packaged copy read for a manager that is gone.
  for (int frame = 0; frame < 30; ++frame) {
    // 30 frames with 10 ms of sleep are at least 0.3 s of real time and 0.5 s of stepped time,
    // both beyond the 0.2 s limit.
    Step(1, 1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(log.Count("Config failed!"), 0) << log.All();
  EXPECT_EQ(log.Count("Local Config Loaded!"), 0) << log.All();
}

// The environment picks the file: production has its own copy, while development and local share
// the other one. A missing host has the same effect as a missing network.
TEST_F(GameConfigManagerTest, OfflineOrLocalReadsThePackagedCopyWithoutARequest) {
  struct Case {
    const char* name;
    bool online;
    EnvironmentType environment;
    const char* copy;
    bool hostSet = true;
  };
  const Case cases[] = {
      {"production offline", false, EnvironmentType::Production, GameConfigManager::kProductionCopy},
      {"development offline", false, EnvironmentType::Development, GameConfigManager::kDevelopmentCopy},
      {"local online", true, EnvironmentType::Local, GameConfigManager::kDevelopmentCopy},
      {"production online without a host", true, EnvironmentType::Production, GameConfigManager::kProductionCopy, false},
      {"development online without a host", true, EnvironmentType::Development, GameConfigManager::kDevelopmentCopy,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigServer server;
    server.body = kServerConfig;
    ConfigUrl::SetPrefix(c.hostSet ? server.Prefix() : "");
    ::unsetenv(ConfigUrl::kEnvironmentVariable);
    EXPECT_EQ(ConfigUrl::IsSet(), c.hostSet);
    platform::net::ForceReachability(c.online ? platform::net::Reachability::ViaLocalNetwork
                                              : platform::net::Reachability::NotReachable);
    datatest::Log log;
    GameConfigManager manager;
    int loaded = 0;
    manager.OnConfigLoaded.Add([&] { ++loaded; });
    manager.OnInitialize("quobble", c.environment);

    EXPECT_TRUE(manager.IsInitialized()) << "the packaged copy is read within the call";
    EXPECT_EQ(loaded, 1);
    // Five more frames would bring out a request that was started late.
    Step(5);
    EXPECT_EQ(server.requests, 0);
    EXPECT_EQ(manager.ConfigData()->version.value_or(""), PackagedVersion(c.copy));
    EXPECT_EQ(log.Count("[Config.GameConfigManager] => Local Config Loaded!"), 1);
    if (!c.hostSet) {
      EXPECT_TRUE(log.Has(Level::Info, "Local Config Loaded! (no configuration host is set")) << log.All();
    }
    // Starting offline or without a host is a normal case, so it is told in one informational line
    // and not as an error.
    EXPECT_EQ(log.Errors(), 0) << log.All();
    EXPECT_EQ(log.lines.size(), 1u) << "one information line: " << log.All();
  }
}

// The label is split at its colons and the second piece goes in front of the app version: "a:12:b"
// gives 12, and the third piece is dropped. With no colon or no label, a new manager's version
// stays empty.
TEST_F(GameConfigManagerTest, GameVersionTakesTheSecondPieceOfTheLabel) {
  const std::string app(platform::device::AppVersion());
  struct Case {
    const char* body;
    std::string version;
  };
  const Case cases[] = {
      {R"({"version":"release:12","episodeConfigs":[{"id":"Chinese"}]})", "12." + app},
      {R"({"version":"a:12:b","episodeConfigs":[{"id":"Chinese"}]})", "12." + app},
      {R"({"version":"release12","episodeConfigs":[{"id":"Chinese"}]})", ""},
      {R"({"episodeConfigs":[{"id":"Chinese"}]})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ConfigServer server;
    server.body = c.body;
    ConfigUrl::SetPrefix(server.Prefix());
    GameConfigManager manager;
    manager.OnInitialize("quobble", EnvironmentType::Production);
    StepUntilInitialized(manager);
    EXPECT_EQ(manager.GameVersion(), c.version);
  }
}

TEST_F(GameConfigManagerTest, AMalformedLabelKeepsThePreviousGameVersion) {
  ConfigServer server;
  ConfigUrl::SetPrefix(server.Prefix());
  GameConfigManager manager;
  server.body = R"({"version":"release:3","episodeConfigs":[{"id":"Chinese"}]})";
  manager.OnInitialize("quobble", EnvironmentType::Production);
  StepUntilInitialized(manager);
  server.body = R"({"version":"no colon","episodeConfigs":[{"id":"Drinks"}]})";
  // This call has to lower the initialised state. Otherwise the wait below would end at once with
  // the first record, and the check for Drinks would find Chinese.
  manager.OnInitialize("quobble", EnvironmentType::Production);
  StepUntilInitialized(manager);
  EXPECT_EQ(manager.ConfigData()->episodeConfigs.at(0).id(), "Drinks");
  // The new episodes are taken over although their label has no colon, while the 3 from the first
  // load stays.
  EXPECT_EQ(manager.GameVersion(), "3." + std::string(platform::device::AppVersion()));
}

// Nothing stands behind the packaged copy. If it is missing, cut off or without episodes, the run
// ends with a failure text that names the file, and the manager stays uninitialised.
TEST_F(GameConfigManagerTest, APackagedCopyThatCannotBePlayedEndsTheRunNamingTheFile) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* line;
  };
  const Case cases[] = {
      {"no packaged copy", nullptr, "Configs/config.json is missing"},
      {"a truncated copy", R"({"version":"x:1","episodeConfigs":[{"id":"Chi)", "Configs/config.json is damaged (parse error"},
      {"a copy without episodes", R"({"version":"x:1","episodeConfigs":[]})",
       "Configs/config.json is damaged (episodeConfigs: must list at least one episode)"},
  };
  platform::net::ForceReachability(platform::net::Reachability::NotReachable);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the place of the packaged resources for this pass of the loop. A null text writes no
    // file, which makes the missing case.
    datatest::TempResources resources;
    if (c.text) resources.Write("Configs/config.json", c.text);
    datatest::Log log;
    GameConfigManager manager;
    manager.OnInitialize("quobble", EnvironmentType::Production);
    EXPECT_FALSE(manager.IsInitialized()) << "nothing to play is never taken over";
    ASSERT_TRUE(platform::RunFailure());
    EXPECT_NE(platform::RunFailure()->find(c.line), std::string::npos) << *platform::RunFailure();
    EXPECT_EQ(log.Errors(), 1) << log.All();
    EXPECT_FALSE(GameConfigManager::PackagedCopyCanStart(EnvironmentType::Production));
    // The failure is kept outside the manager, so it must be cleared or the next row would find
    // this one's.
    platform::ClearRunFailure();
  }
  // The loop's temporary resources are gone by now, so this check reads the real file.
  EXPECT_TRUE(GameConfigManager::PackagedCopyCanStart(EnvironmentType::Production)) << "the real packaged copy";
  EXPECT_FALSE(platform::RunFailure());
  // An episode without a packaged bundle ends the run only when it is played (the bundle's own line);
  // until then it costs nothing and is not said.
  datatest::TempResources resources;
  resources.Write("Configs/config.json", R"({"episodeConfigs":[{"id":"Chinese","no":1},{"id":"Pizza","no":2}]})");
  datatest::Log log;
  GameConfigManager manager;
  manager.OnInitialize("quobble", EnvironmentType::Production);
  EXPECT_TRUE(manager.IsInitialized());
  EXPECT_FALSE(platform::RunFailure());
  EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(GameConfigManagerTest, TheUpdateCheckReadsTheTakenRecord) {
  ConfigServer server;
  server.body = R"({"version":"x:1","latest_version":{"android_version":"999.0","android_status":1},
                    "episodeConfigs":[{"id":"Chinese"}]})";
  ConfigUrl::SetPrefix(server.Prefix());
  GameConfigManager manager;
  bool available = false, necessary = false;
  std::string target;
  manager.IsUpdateAvailable(available, necessary, target);
  EXPECT_EQ(target, "") << "nothing to compare before a configuration";

  manager.OnInitialize("quobble", EnvironmentType::Production);
  StepUntilInitialized(manager);
  manager.IsUpdateAvailable(available, necessary, target);
  // The build's own version decides whether the comparison can be made at all: only a version that
  // reads as one decimal number (such as 1.4) is compared, and every such build is older than 999.0.
  const std::string app(platform::device::AppVersion());
  // Tells whether the build's version is a single number: 1.4 passes, 1.4.2 does not, and then
  // both flags must stay false. It also guards std::stod on the next line, which throws on text
  // that does not begin with a number.
  const bool comparable = std::regex_match(app, std::regex(R"(\d+(\.\d+)?)"));
  ASSERT_TRUE(!comparable || std::stod(app) < 999.0) << app;
  EXPECT_EQ(available, comparable) << app;
  EXPECT_EQ(necessary, comparable) << "status 1 makes the update required";
  EXPECT_EQ(target, "999.0");
}

}  // namespace
