#pragma once
// The real game binary run headless and offline on a data folder of its own, in which the agreement
// was accepted in an earlier run and nothing else is stored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/json/Json.h"
#include "platform/storage/Store.h"
#include "wiring/Splash.h"
#include "support/TempDataFolder.h"

namespace e2e {

class GameRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    data = testing_support::MakeTempFolder("quobble-run");
    platform::OpenStore(data);
    platform::Store().SetInt(Splash::kUserAgreementKey, 1);
    platform::CloseStore();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }

  // One run of the game with the bot's style (empty: no bot); returns the lines this run added to
  // the log.
  std::string Run(const std::string& style, int frames, const std::string& extra = "") {
    std::error_code ec;
    const auto log = data / "quobble.log";
    const auto before = std::filesystem::exists(log) ? std::filesystem::file_size(log, ec) : 0;
    const auto binary = std::filesystem::path(QUOBBLE_BINARY_DIR) / "quobble";
    const std::string bot = style.empty() ? "" : " --bot " + style;
    const std::string network = offline ? " --offline" : "";
    const std::string command = binary.string() + " --headless" + network + bot + " --frames " +
                                std::to_string(frames) + " --data-dir '" + data.string() + "' " + extra +
                                " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(log);
    in.seekg(static_cast<std::streamoff>(before));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  platform::json::Json StoredGameData() {
    platform::OpenStore(data);
    const std::string text = platform::Store().GetString("game_data", "null");
    platform::CloseStore();
    return platform::json::Json::parse(text, nullptr, false);
  }

  std::filesystem::path data;
  // Runs are offline unless a test needs the network's answers (the simulated ad network included).
  bool offline = true;
};

}  // namespace e2e
