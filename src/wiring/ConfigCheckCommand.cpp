#include "wiring/ConfigCheckCommand.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/ConfigCheck.h"
#include "data/ConfigReview.h"
#include "platform/files/SafeFiles.h"
#include "wiring/Splash.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Store.h"
#include "wiring/LevelRecorder.h"

extern char** environ;

namespace sim {

namespace {

// Runs `args` (no shell) with its output thrown away; its exit status, or -1. The web page starts no
// process.
int RunQuietly(const std::vector<std::string>& args) {
#ifdef __EMSCRIPTEN__
  (void)args;
  return -1;
#else
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace

void RegisterCheckConfigFlag(platform::LaunchParser& parser, std::optional<std::string>& file) {
  parser.Add({"--check-config", "FILE",
              "check a configuration file as the game does on download, and more; one line per problem",
              [&file](const std::string& value) {
                if (value.empty()) return std::string("--check-config takes a file");
                file = value;
                return std::string();
              }});
}

std::optional<double> CarefulFirstEpisodeStars(const std::string& game, std::string_view text, unsigned long long seed) {
  char name[] = "/tmp/quobble-check-XXXXXX";
  if (!::mkdtemp(name)) return std::nullopt;
  const std::filesystem::path folder = name;
  const std::filesystem::path config = folder / "config.json", record = folder / "levels.csv";
  std::optional<double> mean;
  {
    std::ofstream out(config, std::ios::binary);
    out << text;
  }
  {
    platform::OpenStore(folder);
    platform::Store().SetInt(Splash::kUserAgreementKey, 1);
    platform::CloseStore();
  }
  // Far more frames than any episode takes: a run that never ends its episode stops there.
  const int status = RunQuietly({game, "--headless", "--offline", "--bot", "careful", "--seed", std::to_string(seed),
                                 "--config", config.string(), "--data-dir", folder.string(), "--record-levels",
                                 record.string(), "--stop-after-episodes", "1", "--frames", "1000000"});
  if (status == 0) {
    std::ifstream in(record);
    std::string line;
    std::getline(in, line);  // the header
    double stars = 0;
    int levels = 0;
    while (std::getline(in, line)) {
      // The seventh column.
      std::size_t at = 0;
      for (int comma = 0; comma < 6 && at != std::string::npos; ++comma) at = line.find(',', at + 1);
      if (at == std::string::npos) continue;
      stars += std::atof(line.c_str() + at + 1);
      ++levels;
    }
    if (levels > 0) mean = stars / levels;
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return mean;
}

int RunConfigCheck(const std::string& file, const platform::AppIdentity& identity) {
  platform::SetAppResourcesRoot(platform::FindResourcesRoot(identity.ResourcesVariable(), identity.name));
  // The file the operator names is read whatever it is (a FIFO too), up to what a download may bring.
  const platform::files::ReadResult read = platform::files::ReadAtMost(file, Config::kMaxConfigBytes, platform::files::Kind::Any);
  if (!read.text) {
    std::printf("error: cannot read %s (%s)\n", file.c_str(), read.error.c_str());
    return 1;
  }
  const std::optional<std::string>& text = read.text;
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  Config::CarefulStarsProbe probe;
  if (!ec) probe = [&self](std::string_view config) { return CarefulFirstEpisodeStars(self, config, 1); };
  const Config::ConfigReview review =
      Config::ReviewConfiguration(*text, Config::PackagedBundleExists, Config::PackagedBundleFoodCount, probe);
  std::fputs(Config::DescribeReview(review).c_str(), stdout);
  if (review.errors.empty()) {
    std::printf("%s: the game takes it (%zu warning%s)\n", file.c_str(), review.warnings.size(),
                review.warnings.size() == 1 ? "" : "s");
  }
  return review.errors.empty() ? 0 : 1;
}

}  // namespace sim
