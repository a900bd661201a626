// The real game around the play: against a configuration host that announces a newer version, the
// update popup at the level start (once per version when optional, at every start when required,
// the version saved as offered when the popup is shown); and the careful bot visiting the settings
// and the map by input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/GameRunFixture.h"
#include "platform/json/Json.h"
#include "platform/storage/Store.h"
#include "support/LoopbackConfigHost.h"

namespace {

namespace fs = std::filesystem;

std::string ConfigAnnouncing(const std::string& version, int status) {
  std::ifstream in(fs::path(QUOBBLE_SOURCE_RESOURCES) / "Configs/config_development.json");
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  text = std::regex_replace(text, std::regex(R"("android_version": "[^"]*")"), "\"android_version\": \"" + version + "\"");
  text = std::regex_replace(text, std::regex(R"("android_status": \d+)"), "\"android_status\": " + std::to_string(status));
  return text;
}

class UpdateRunTest : public e2e::GameRunFixture {
 protected:
  std::string RunAgainst(const testing_support::LoopbackConfigHost& host) {
    offline = false;
    // Paced to the clock, as a run that talks to a host must be: ten seconds reach the level.
    return Run("", 600, "--realtime --env development --config-url-prefix " + host.Prefix());
  }
  static int Shows(const std::string& log) {
    int n = 0;
    for (size_t at = log.find("show Update"); at != std::string::npos; at = log.find("show Update", at + 1)) ++n;
    return n;
  }
};

TEST_F(UpdateRunTest, AnOptionalUpdateIsOfferedOncePerVersion) {
  testing_support::LoopbackConfigHost host(ConfigAnnouncing("9.0", 0));
  const std::string first = RunAgainst(host);
  ASSERT_GT(host.requests.load(), 0);
  EXPECT_EQ(Shows(first), 1) << first;
  EXPECT_EQ(StoredGameData().value("lastAskedUpdateVersion", ""), "9.0");
  const std::string second = RunAgainst(host);
  EXPECT_EQ(Shows(second), 0) << second;
  EXPECT_EQ(second.find("is not available"), std::string::npos) << second;
}

TEST_F(UpdateRunTest, ARequiredUpdateIsOfferedAtEveryStart) {
  testing_support::LoopbackConfigHost host(ConfigAnnouncing("9.0", 1));
  EXPECT_EQ(Shows(RunAgainst(host)), 1);
  EXPECT_EQ(Shows(RunAgainst(host)), 1);
  EXPECT_EQ(StoredGameData().value("lastAskedUpdateVersion", ""), "9.0");
}

TEST_F(UpdateRunTest, NoNewerVersionNoPopup) {
  testing_support::LoopbackConfigHost host(ConfigAnnouncing("0.1", 1));
  const std::string log = RunAgainst(host);
  EXPECT_EQ(Shows(log), 0) << log;
  EXPECT_TRUE(StoredGameData()["lastAskedUpdateVersion"].is_null());
}

}  // namespace

namespace {

class VisitRunTest : public e2e::GameRunFixture {};

TEST_F(VisitRunTest, TheCarefulPlayerVisitsTheSettingsAndTheMapByInputEveryLevel) {
  // Seeded, so that every run plays the same two levels (an unseeded first level can run long
  // enough that the second level's visits fall after the last frame).
  const std::string log = Run("careful", 3000, "--bot-visit settings,map --seed 7");
  for (const char* line : {"playing careful, visiting settings,map", "opening the settings", "show Settings",
                           "flipping the music switch", "flipping the notification switch", "closing the settings",
                           "opening the map", "show Episodes", "swiping the map to the next card",
                           "swiping the map back", "closing the map", "waiting for the tutorial's hand",
                           "level ended with 3 stars"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // The visits come before the glass is tapped, and again for the next level.
  EXPECT_LT(log.find("closing the map"), log.find("tapping the glass"));
  EXPECT_NE(log.find("opening the settings", log.find("level ended")), std::string::npos) << log;
  for (const char* line : {"is not available", "visit given up", "ERROR"})
    EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
  // The analytics sink heard the popups and every switch.
  std::ifstream sink(data / "analytics.jsonl");
  int settingsShown = 0, mapShown = 0, switched = 0;
  for (std::string line; std::getline(sink, line);) {
    settingsShown += line.find(R"(["ui_name","settings"])") != std::string::npos;
    mapShown += line.find(R"(["ui_name","episodes"])") != std::string::npos;
    switched += line.find(R"("event":"settings_config")") != std::string::npos;
  }
  // (The run may end in the middle of the second level's visits.)
  EXPECT_GE(settingsShown, 1);
  EXPECT_GE(mapShown, 1);
  EXPECT_GE(switched, 8);
  EXPECT_LE(switched, 8 * settingsShown);
  // Every switch goes over and back: each stored setting is what its last flip made it (on, unless
  // the run ended between a switch's two flips). A flip is counted by the event the switch sent, not
  // by the bot's line, which comes before its tap lands.
  auto lastStatus = [&log](const std::string& type) {
    const std::string key = "settings_type: " + type + " settings_status: ";
    const size_t at = log.rfind(key);
    return at == std::string::npos || log.compare(at + key.size(), 1, "1") == 0;
  };
  platform::json::Json expected;
  expected["music"] = lastStatus("music");
  expected["effects"] = lastStatus("sound");
  expected["vibration"] = lastStatus("vibration");
  expected["notification"] = lastStatus("notification");
  platform::OpenStore(data);
  const std::string settings = platform::Store().GetString("settings", "");
  platform::CloseStore();
  EXPECT_EQ(platform::json::Json::parse(settings, nullptr, false), expected) << log;
}

TEST_F(VisitRunTest, NoRunOfTheCarefulPlayerLogsAMissingServiceWithOrWithoutVisits) {
  for (const char* extra : {"", "--bot-visit map", "--bot-visit settings"}) {
    const std::string log = Run("careful", 1200, extra);
    EXPECT_EQ(log.find("is not available"), std::string::npos) << extra << "\n" << log;
  }
}

TEST_F(VisitRunTest, TheVisitFlagIsChecked) {
  const auto binary = (fs::path(QUOBBLE_BINARY_DIR) / "quobble").string();
  for (const std::string args : {"--bot-visit map", "--bot careful --bot-visit maps", "--bot careful --bot-visit map,map",
                                 "--bot careful --bot-visit ''"}) {
    const int status = std::system((binary + " " + args + " --headless --frames 1 >/dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
  }
}

}  // namespace
