// `quobble --check-config FILE` as an operator runs it: the packaged files pass (their first episode
// played by the careful bot), a broken one is refused with one line per problem.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Checked {
  int exitCode = -1;
  std::string output;
};

Checked CheckConfig(const fs::path& file) {
  const fs::path binary = fs::path(QUOBBLE_BINARY_DIR) / "quobble";
  const std::string command = binary.string() + " --check-config '" + file.string() + "' 2>/dev/null";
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
  char name[] = "/tmp/quobble-check-test-XXXXXX";
  const fs::path folder = ::mkdtemp(name);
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
  EXPECT_EQ(missing.output, "error: cannot read " + (folder / "absent.json").string() + "\n");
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
  char name[] = "/tmp/quobble-check-test-XXXXXX";
  const fs::path folder = ::mkdtemp(name);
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

}  // namespace
