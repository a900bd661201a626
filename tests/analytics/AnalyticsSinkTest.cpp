/*
 * Exercises the file-backed SDK on its own: the text of an event line, appending to an existing
 * file, and the dependency check that answers from another thread. SDK objects live in inner
 * scopes because their destruction matters, both to reopen the same file and to cancel a pending
 * check.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/sdk/AnalyticsSdk.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::sdk::AnalyticsSdkParameter;

struct TempDir {
  TempDir() {
    path = testing_support::MakeTempFolder("quobble-sink");
  }
  ~TempDir() {
    // The error_code overload keeps a failed clean-up from throwing out of the destructor, which
    // would end the whole test run.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AnalyticsSinkTest, OneLinePerEventWithParametersInOrderAndTheirJsonTypes) {
  // Expected lines are raw strings, so \n in the last one is a backslash and an n: a newline
  // inside a value must be escaped, or one event would span two lines. 12.0 keeps its ".0" so that
  // a reader still sees a floating number.
  const std::vector<std::pair<std::vector<AnalyticsSdkParameter>, std::string>> cases = {
      {{}, R"({"event":"e","params":[]})"},
      {{{"user_id", std::string("u")}, {"level_index", std::int64_t{3}}, {"current_money", 12.5}},
       R"({"event":"e","params":[["user_id","u"],["level_index",3],["current_money",12.5]]})"},
      {{{"whole", 12.0}, {"negative", std::int64_t{-1}}}, R"({"event":"e","params":[["whole",12.0],["negative",-1]]})"},
      {{{"quote", std::string("a\"b\n")}}, R"({"event":"e","params":[["quote","a\"b\n"]]})"},
  };
  for (const auto& [params, line] : cases) EXPECT_EQ(platform::sdk::AnalyticsEventLine("e", params), line);
}

TEST(AnalyticsSinkTest, AppendsAcrossRunsAndCutsABrokenLastLineWhenOpened) {
  TempDir dir;
  const fs::path file = dir.path / "analytics.jsonl";
  {
    platform::sdk::FileAnalyticsSdk sdk({true, std::chrono::milliseconds(0), file});
    sdk.LogEvent("first", {});
  }
  // What a crash in the middle of a write could leave.
  std::ofstream(file, std::ios::app) << R"({"event":"half","par)";
  {
    // The half line has no newline; without the cut on opening, "second" would be joined to it and
    // neither would parse.
    platform::sdk::FileAnalyticsSdk sdk({true, std::chrono::milliseconds(0), file});
    sdk.LogEvent("second", {});
  }
  EXPECT_EQ(Read(file), "{\"event\":\"first\",\"params\":[]}\n{\"event\":\"second\",\"params\":[]}\n");
}

TEST(AnalyticsSinkTest, TheDependencyCheckAnswersOnAnotherThreadAndAnUnavailableSdkSaysSo) {
  for (bool available : {true, false}) {
    platform::sdk::FileAnalyticsSdk sdk({available, std::chrono::milliseconds(5), {}});
    std::promise<std::pair<platform::sdk::DependencyStatus, std::thread::id>> answered;
    sdk.CheckAndFixDependencies([&](platform::sdk::DependencyStatus status) {
      answered.set_value({status, std::this_thread::get_id()});
    });
    auto future = answered.get_future();
    // The bounded wait turns an answer that never comes into a failure instead of a hang.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const auto [status, thread] = future.get();
    EXPECT_EQ(status, available ? platform::sdk::DependencyStatus::Available
                                : platform::sdk::DependencyStatus::UnavailableOther);
    EXPECT_NE(thread, std::this_thread::get_id());
  }
}

TEST(AnalyticsSinkTest, ASdkGoneBeforeItsCheckAnswersNeverCalls) {
  // Declared outside the block so it can still be read after the SDK, whose callback refers to it,
  // is destroyed.
  bool called = false;
  {
    platform::sdk::FileAnalyticsSdk sdk({true, std::chrono::seconds(30), {}});
    sdk.CheckAndFixDependencies([&](platform::sdk::DependencyStatus) { called = true; });
  }  // must not wait 30 s
  EXPECT_FALSE(called);
}

}  // namespace
