// The real game against a configuration host that announces a newer version: the update popup at
// the level start, once per version when optional and at every start when required, with the
// version saved as offered only when the popup is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/GameRunFixture.h"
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
