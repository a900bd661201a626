// Memory as a player's machine carries it: the peak resident size of the game's executable after
// 2,000 frames of play in a window (the careful player bot playing from the start, agreement
// already stored), against bench_bare_window, the bare SDL2 program that opens the same window and
// draws one picture. Runs each alternately with the same video driver; prints the median peak of
// each and their ratio.
//
//   bench_window_memory [--runs N] [--driver dummy|x11] [--frames N]   (x11 uses $DISPLAY; default: dummy, 3 runs)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The child's peak resident size in MiB.
double RunPeakMiB(const std::vector<std::string>& args, const std::string& driver) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    std::FILE* err = std::freopen("/dev/null", "w", stderr);
    (void)out;
    (void)err;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_window_memory: %s failed (status %d)\n", args[0].c_str(), status);
    std::exit(1);
  }
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::string driver = "dummy";
  std::string frames = "2000";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (flag == "--driver") driver = argv[i + 1];
    if (flag == "--frames") frames = argv[i + 1];
  }
  const fs::path here = fs::path(QUOBBLE_BINARY_DIR);
  char name[] = "/tmp/quobble-bench-memory-XXXXXX";
  const fs::path data = ::mkdtemp(name);
  const std::string game = (here / "quobble").string();
  // A first run makes the data folder; the agreement is then stored, as on any later start.
  RunPeakMiB({game, "--headless", "--offline", "--frames", "1", "--data-dir", data.string()}, driver);
  const std::string seed = "sqlite3 '" + (data / "store.db").string() +
                           "' \"INSERT OR REPLACE INTO kv(key, value) VALUES('user_agreement', 1)\"";
  if (std::system(seed.c_str()) != 0) std::fprintf(stderr, "bench_window_memory: the agreement could not be stored\n");
  const std::vector<std::string> gameArgs = {game, "--offline", "--bot", "careful", "--frames", frames,
                                             "--data-dir", data.string()};
  const std::vector<std::string> bareArgs = {(here / "bench/bench_bare_window").string(),
                                             (fs::path(QUOBBLE_SOURCE_RESOURCES) / "Splash/logo.png").string()};
  std::vector<double> gamePeaks, barePeaks;
  for (int i = 0; i < runs; ++i) {
    gamePeaks.push_back(RunPeakMiB(gameArgs, driver));
    barePeaks.push_back(RunPeakMiB(bareArgs, driver));
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  const double g = Median(gamePeaks), b = Median(barePeaks);
  std::printf("driver %s, %d runs each (median peak resident size)\n", driver.c_str(), runs);
  std::printf("  quobble, %s frames of play   %7.1f MiB\n", frames.c_str(), g);
  std::printf("  bench_bare_window            %7.1f MiB\n", b);
  std::printf("  ratio                        %7.2f\n", g / b);
  return 0;
}
