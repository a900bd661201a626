// `quobble --check-config FILE` as an operator runs it: the packaged files pass (their first episode
// played by the careful bot), a broken one is refused with one line per problem.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built binary with --check-config through a shell pipe and compares its exit code and
// complete standard output with what is expected. CheckConfig fills a Checked for one file, and
// the tests pass it the packaged configurations, a deliberately broken file and a path that does
// not exist. An exitCode of -1 means no normal exit was seen.
struct Checked {
  int exitCode = -1;
  std::string output;
};

Checked CheckConfig(const fs::path& file, const std::string& more = "") {
  const fs::path binary = fs::path(QUOBBLE_BINARY_DIR) / "quobble";
  const std::string command = binary.string() + " --check-config '" + file.string() + "'" + more + " 2>/dev/null";
  Checked checked;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return checked;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) checked.output.append(buffer, n);
  const int status = ::pclose(pipe);
  checked.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return checked;
}

TEST(ConfigCheckRunTest, ThePackagedConfigurationsPass) {
  for (const char* name : {"config.json", "config_development.json"}) {
    const fs::path file = fs::path(QUOBBLE_SOURCE_RESOURCES) / "Configs" / name;
    const Checked checked = CheckConfig(file);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_EQ(checked.output, file.string() + ": the game takes it (0 warnings)\n");
  }
}

TEST(ConfigCheckRunTest, ABrokenFileIsRefusedWithEveryProblemAndAMissingOneWithOneLine) {
  const fs::path folder = testing_support::MakeTempFolder("quobble-check-test");
  const fs::path file = folder / "broken.json";
  {
    std::ofstream out(file);
    out << R"({"episodeConfigs":[{"id":"Chinese","no":1,"numLevels":0,"orderDuration":-2},)"
           R"({"id":"Atlantis","no":2},{"id":"Drinks","no":3,"offerFrequency":20}],)"
           R"("notification_data":[{"title":"","text":"t","fire_time_type":5,"fire_delay":1}]})";
  }
  const Checked checked = CheckConfig(file);
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_EQ(checked.output,
            "error: episodeConfigs[0].numLevels: must be from 1 to 10000 (found 0)\n"
            "error: episodeConfigs[0].orderDuration: must be from 1 to 300 (found -2)\n"
            "error: episodeConfigs[1].id: names no packaged episode (\"Atlantis\")\n"
            "error: notification_data[0].fire_time_type: must be from 0 to 2 (found 5)\n"
            "warning: episodeConfigs[2].offerFrequency: the episode never offers a food: the truck comes after every "
            "20 levels and the episode has 15\n"
            "warning: notification_data[0].title: is empty: the notification shows no title\n");
  const Checked missing = CheckConfig(folder / "absent.json");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.output, "error: cannot read " + (folder / "absent.json").string() + " (No such file or directory)\n");
  std::error_code ec;
  fs::remove_all(folder, ec);
}

// What the game schedules or goes through is bounded, and every file is read within a bound: a file
// past one is refused with its cause, and nothing hangs or runs out of memory.
TEST(ConfigCheckRunTest, ListsNumbersAndFilesBeyondTheirBoundsAreRefused) {
  const fs::path folder = testing_support::MakeTempFolder("quobble-check-test");
  auto notifications = [](int count, int hours) {
    std::string list;
    for (int i = 0; i < count; ++i) {
      if (i) list += ",";
      list += R"({"notification_id":"n","title":"Back?","text":"Come","fire_time_type":2,"fire_delay":)" +
              std::to_string(hours) + "}";
    }
    return R"({"episodeConfigs":[{"id":"Chinese","no":1}],"notification_data":[)" + list + "]}";
  };
  std::string episodes;
  for (int i = 0; i < 1001; ++i) episodes += (i ? "," : "") + std::string(R"({"id":"Chinese","no":)") + std::to_string(i) + "}";
  struct Case {
    const char* name;
    std::string text;  // written to a file; empty: `file` as it is
    fs::path file;
    std::string said;
  };
  const Case cases[] = {
      {"65 notifications", notifications(65, 24), {},
       "error: notification_data: must list at most 64 notifications (found 65)\n"},
      {"a notification 3,000,000 hours away", notifications(1, 3000000), {},
       "error: notification_data[0].fire_delay: must be at most 8760 hours, a year (found 3000000)\n"},
      {"1001 episodes", R"({"episodeConfigs":[)" + episodes + "]}", {},
       "error: episodeConfigs: must list at most 1000 episodes (found 1001)\n"},
      {"an endless device", "", "/dev/zero", "error: cannot read /dev/zero (larger than 4 MiB, more than the game reads)\n"},
      {"a folder", "", folder, "error: " + folder.string() + " is a directory, not a configuration file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = c.file;
    if (!c.text.empty()) {
      file = folder / "config.json";
      std::ofstream(file) << c.text;
    }
    const Checked checked = CheckConfig(file);
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.output.substr(0, c.said.size()), c.said) << checked.output.substr(0, 2000);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}

// A key the game ignores is a warning: the file passes, unless --strict; a folder is said to be one.
TEST(ConfigCheckRunTest, StrictRefusesAFileWithWarningsAndAFolderIsNamedAsOne) {
  const fs::path folder = testing_support::MakeTempFolder("quobble-check-test");
  const fs::path file = folder / "misspelt.json";
  {
    std::ifstream in(fs::path(QUOBBLE_SOURCE_RESOURCES) / "Configs/config_development.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.insert(text.find('{') + 1, "\"verison\": \"x\",");
    std::ofstream(file) << text;
  }
  const std::string warning = "warning: verison: is not a key the game reads: it is ignored (misspelt?)\n";
  const Checked lenient = CheckConfig(file);
  EXPECT_EQ(lenient.exitCode, 0) << lenient.output;
  EXPECT_EQ(lenient.output, warning + file.string() + ": the game takes it (1 warning)\n");
  const Checked strict = CheckConfig(file, " --strict");
  EXPECT_EQ(strict.exitCode, 1) << strict.output;
  EXPECT_EQ(strict.output, warning + file.string() + ": the game takes it (1 warning); --strict refuses it for them\n");
  const Checked directory = CheckConfig(folder);
  EXPECT_EQ(directory.exitCode, 1);
  EXPECT_EQ(directory.output, "error: " + folder.string() + " is a directory, not a configuration file\n");
  std::error_code ec;
  fs::remove_all(folder, ec);
}

// Warnings alone let the file through; errors alone refuse it: the exit code follows the errors only.
// (A one-level episode of one customer keeps the check's test play short.)
TEST(ConfigCheckRunTest, TheExitCodeFollowsTheErrorsNotTheWarnings) {
  const std::string episode =
      R"({"id":"Chinese","no":1,"numLevels":1,"numCustomerInterval":[1,1],"itemCustomerRatioInterval":[1,1])";
  const struct {
    const char* what;
    std::string text;
    int exitCode;
    bool errors, warnings;
  } cases[] = {
      {"only warnings",
       R"({"version":"t:1","episodeConfigs":[)" + episode +
           R"(}],"notification_data":[{"notification_id":"n","title":"","text":"t","fire_time_type":1,"fire_delay":5}]})",
       0, false, true},
      {"only errors", R"({"version":"t:1","episodeConfigs":[)" + episode + R"(,"orderDuration":-2}]})", 1, true, false},
  };
  const fs::path folder = testing_support::MakeTempFolder("quobble-check-test");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder / "config.json";
    std::ofstream(file) << c.text;
    const Checked checked = CheckConfig(file);
    EXPECT_EQ(checked.exitCode, c.exitCode) << checked.output;
    EXPECT_EQ(checked.output.find("error: ") != std::string::npos, c.errors) << checked.output;
    EXPECT_EQ(checked.output.find("warning: ") != std::string::npos, c.warnings) << checked.output;
    EXPECT_EQ(checked.output.find("the game takes it") != std::string::npos, c.exitCode == 0) << checked.output;
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}

// Stopping the check stops its test play: no game is left running on its own, and the check ends as
// stopped rather than with a verdict on a file it did not finish checking.
TEST(ConfigCheckRunTest, ATerminatedCheckEndsItsTestPlay) {
  const std::string config = (fs::path(QUOBBLE_SOURCE_RESOURCES) / "Configs/config.json").string();
  const pid_t check = ::fork();
  ASSERT_GE(check, 0);
  if (check == 0) {
    ::freopen("/dev/null", "w", stdout);
    const std::string binary = (fs::path(QUOBBLE_BINARY_DIR) / "quobble").string();
    ::execl(binary.c_str(), binary.c_str(), "--check-config", config.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The test play is the check's child; wait until it runs.
  pid_t game = 0;
  for (int i = 0; i < 500 && game == 0; ++i) {
    std::ifstream children("/proc/" + std::to_string(check) + "/task/" + std::to_string(check) + "/children");
    children >> game;
    if (game == 0) ::usleep(10000);
  }
  ASSERT_GT(game, 0) << "the check started no test play";
  ::kill(check, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(check, &status, 0), check);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "a stopped check gives no verdict";
  // The game was the check's child: once the check has ended, a live game would show in /proc.
  for (int i = 0; i < 100 && fs::exists("/proc/" + std::to_string(game)); ++i) ::usleep(10000);
  EXPECT_FALSE(fs::exists("/proc/" + std::to_string(game))) << "the test play outlived the check";
}

}  // namespace
