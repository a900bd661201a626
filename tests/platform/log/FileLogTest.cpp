#include "platform/log/FileLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log/Log.h"
#include "support/TempDataFolder.h"

namespace {

namespace log = platform::log;
using log::FileLog;

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FileLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::MakeTempFolder("file-log");
    log::SetStderrEnabled(false);
  }
  void TearDown() override {
    log::SetStderrEnabled(true);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(FileLogTest, LinesAreAppendedWithTheirLevel) {
  {
    FileLog file(folder_ / "app.log");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.FilePath(), folder_ / "app.log");
    log::Info("[Config.GameConfigManager] => Local Config Loaded!");
    log::Warning("two\nlines");
    log::Error("==> [INTERNET] Internet Connection Lost!!");
  }
  log::Info("after the file log is gone");
  {
    FileLog again(folder_ / "app.log");
    log::Info("next run");
  }
  EXPECT_EQ(Lines(folder_ / "app.log"),
            (std::vector<std::string>{"INFO [Config.GameConfigManager] => Local Config Loaded!", "WARNING two lines",
                                      "ERROR ==> [INTERNET] Internet Connection Lost!!", "INFO next run"}));
  struct stat info {};
  ::stat((folder_ / "app.log").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileLogTest, RotationKeepsThreeFilesOfTheNewestLines) {
  const std::uintmax_t limit = 1000;
  {
    FileLog file(folder_ / "app.log", limit);
    for (int i = 0; i < 200; ++i) log::Info(fmt::format("line {:04} {}", i, std::string(40, 'x')));
  }
  std::vector<std::string> all;
  for (const char* name : {"app.log.2", "app.log.1", "app.log"}) {
    auto path = folder_ / name;
    ASSERT_TRUE(std::filesystem::exists(path)) << name;
    EXPECT_LE(std::filesystem::file_size(path), limit) << name;
    auto lines = Lines(path);
    all.insert(all.end(), lines.begin(), lines.end());
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "app.log.3"));
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().substr(0, 14), "INFO line 0199") << "the newest line is in app.log";
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_EQ(std::stoi(all[i].substr(10, 4)), std::stoi(all[i - 1].substr(10, 4)) + 1) << "no line lost or reordered";
  }
}

TEST_F(FileLogTest, ConcurrentLinesStayWhole) {
  {
    FileLog file(folder_ / "app.log");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
      writers.emplace_back([t] {
        for (int i = 0; i < 500; ++i) log::Info(fmt::format("writer {} line {} {}", t, i, std::string(64, 'a' + t)));
      });
    }
    for (auto& writer : writers) writer.join();
  }
  auto lines = Lines(folder_ / "app.log");
  EXPECT_EQ(lines.size(), 2000u);
  for (const auto& line : lines) {
    ASSERT_EQ(line.size(), line.find_last_of("abcd") + 1) << line;
    EXPECT_EQ(line.substr(line.size() - 64), std::string(64, line.back())) << line;
  }
}

TEST_F(FileLogTest, UnwritableFolderIsReportedOnce) {
  std::ofstream(folder_ / "not-a-folder") << "x";
  std::vector<std::string> errors;
  int token = log::AddSink([&](log::Level level, std::string_view text) {
    if (level == log::Level::Error) errors.emplace_back(text);
  });
  FileLog file(folder_ / "not-a-folder" / "app.log");
  EXPECT_FALSE(file.IsOpen());
  log::Info("still logged elsewhere");
  log::RemoveSink(token);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("app.log"), std::string::npos);
}

TEST(RedactSecrets, CredentialsAreHidden) {
  struct Case {
    std::string line;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"GET https://user:hunter2@config.example.com/game/quobble/config.json",
       "GET https://user:***@config.example.com/game/quobble/config.json"},
      {"https://host/ads?app_key=abc123&level=3", "https://host/ads?app_key=***&level=3"},
      {"https://host/x?token=t0k&sig=deadbeef", "https://host/x?token=***&sig=***"},
      {"ad network started with api_key=ABCDEF, mode test", "ad network started with api_key=***, mode test"},
      {"Authorization: Bearer eyJhbGciOi.payload.sig", "Authorization: Bearer ***"},
      {R"(sdk answered {"access_token":"xyz","expires":3600})", R"(sdk answered {"access_token":"***","expires":3600})"},
      {"password: swordfish", "password: ***"},
      {"CLIENT_SECRET=s3cr3t", "CLIENT_SECRET=***"},
  };
  for (const auto& c : cases) EXPECT_EQ(log::RedactSecrets(c.line), c.expected);

  const std::vector<std::string> untouched = {
      "[Config.GameConfigManager] => Config failed! => Timeout was reached: Operation timed out",
      "Key-value store: \"game_data\" holds a string, not an integer; reading the default",
      "level_start: level_index=3, current_money=12.5",
      "Device: open address https://play.example.com/store/apps/details?id=com.quobble.game",
      "==> [INTERNET] Internet Reconnected!!",
  };
  for (const auto& line : untouched) EXPECT_EQ(log::RedactSecrets(line), line);
}

TEST_F(FileLogTest, TheFileNeverHoldsASecret) {
  {
    FileLog file(folder_ / "app.log");
    log::Info("request https://u:p4ss@host/c?token=abc");
  }
  EXPECT_EQ(Lines(folder_ / "app.log"), std::vector<std::string>{"INFO request https://u:***@host/c?token=***"});
}

}  // namespace
