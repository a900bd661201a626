#include "wiring/ConfigCheckCommand.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "data/ConfigCheck.h"
#include "data/ConfigReview.h"
#include "platform/files/SafeFiles.h"
#include "wiring/Splash.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Store.h"
#include "wiring/LevelRecorder.h"

// POSIX leaves this declaration to the program; RunQuietly passes it on so that the child inherits
// the parent's environment variables.
extern char** environ;

namespace sim {

namespace {

// The signal that stopped the check (0: none), raised again once the test play is cleaned up, so the
// check ends as stopped, never with a verdict.
volatile std::sig_atomic_t stopRequested = 0;
void OnStop(int signal) { stopRequested = signal; }

void EndIfStopped() {
  if (stopRequested == 0) return;
  std::signal(stopRequested, SIG_DFL);
  std::raise(stopRequested);
}

// Runs `args` (no shell) with its output thrown away; its exit status, or -1 when it failed, was not
// over within `seconds` or the check was stopped (the process is killed then, not left running).
// The web page starts no process.
int RunQuietly(const std::vector<std::string>& args, int seconds) {
#ifdef __EMSCRIPTEN__
  (void)args;
  (void)seconds;
  return -1;
#else
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Caught before the game starts, so a stop at any moment ends it too.
  stopRequested = 0;
  auto previousInt = std::signal(SIGINT, OnStop);
  auto previousTerm = std::signal(SIGTERM, OnStop);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  int result = -1;
  for (;;) {
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (ended < 0 && errno != EINTR) break;
    if (stopRequested || std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  return result;
#endif
}

}  // namespace

void RegisterCheckConfigFlags(platform::LaunchParser& parser, CheckOptions& options) {
  parser.Add({"--check-config", "FILE",
              "check a configuration file as the game does on download, and more; one line per problem",
              [&options](const std::string& value) {
                if (value.empty()) return std::string("--check-config takes a file");
                options.file = value;
                return std::string();
              }});
  parser.Add({"--strict", "", "with --check-config: a warning fails the check too (exit code 1)",
              [&options](const std::string&) {
                options.strict = true;
                return std::string();
              }});
}

std::optional<double> CarefulFirstEpisodeStars(const std::string& game, std::string_view text, unsigned long long seed,
                                               int seconds) {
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
  // Far more frames than any episode takes: a run that never ends its episode stops there, and the
  // wall-clock limit stops one that is slow to get there.
  const int status = RunQuietly({game, "--headless", "--offline", "--bot", "careful", "--seed", std::to_string(seed),
                                 "--config", config.string(), "--data-dir", folder.string(), "--record-levels",
                                 record.string(), "--stop-after-episodes", "1", "--frames", "1000000"},
                                seconds);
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
  EndIfStopped();
  return mean;
}

int RunConfigCheck(const CheckOptions& options, const platform::AppIdentity& identity) {
  const std::string& file = *options.file;
  platform::SetAppResourcesRoot(platform::FindResourcesRoot(identity.ResourcesVariable(), identity.name));
  std::error_code directory;
  if (std::filesystem::is_directory(file, directory)) {
    std::printf("error: %s is a directory, not a configuration file\n", file.c_str());
    return 1;
  }
  // The file the operator names is read whatever it is (a FIFO too), up to what a download may bring.
  const platform::files::ReadResult read =
      platform::files::ReadAtMost(file, Config::kMaxConfigBytes, platform::files::Kind::Any);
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
  const bool failed = !review.errors.empty() || (options.strict && !review.warnings.empty());
  if (review.errors.empty()) {
    std::printf("%s: the game takes it (%zu warning%s)%s\n", file.c_str(), review.warnings.size(),
                review.warnings.size() == 1 ? "" : "s", failed ? "; --strict refuses it for them" : "");
  }
  return failed ? 1 : 0;
}

}  // namespace sim
