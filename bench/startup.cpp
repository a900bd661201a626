// Start-up as a player waits for it: the game's executable as a whole process, from exec to the end
// of its first frame (`--frames 1`, agreement already stored), against bench_bare_window, a bare SDL2
// program built beside it that opens the same window and draws one picture with the same video
// driver. Runs each alternately, prints the median wall time of each and their ratio.
//
//   bench_startup [--runs N] [--driver dummy|x11]   (x11 uses $DISPLAY; default: dummy, 15 runs)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

double RunSeconds(const std::vector<std::string>& args, const std::string& driver) {
  const auto started = std::chrono::steady_clock::now();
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
  ::waitpid(child, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_startup: %s failed (status %d)\n", args[0].c_str(), status);
    std::exit(1);
  }
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 15;
  std::string driver = "dummy";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (flag == "--driver") driver = argv[i + 1];
  }
  const fs::path here = fs::path(QUOBBLE_BINARY_DIR);
  char name[] = "/tmp/quobble-bench-startup-XXXXXX";
  const fs::path data = ::mkdtemp(name);
  const std::string game = (here / "quobble").string();
  const std::vector<std::string> gameArgs = {game, "--offline", "--frames", "1", "--data-dir", data.string()};
  // A first run makes the data folder; the agreement is then stored, as on any later start.
  RunSeconds({game, "--headless", "--offline", "--frames", "1", "--data-dir", data.string()}, driver);
  const std::string seed = "sqlite3 '" + (data / "store.db").string() +
                           "' \"INSERT OR REPLACE INTO kv(key, value) VALUES('user_agreement', 1)\"";
  if (std::system(seed.c_str()) != 0) std::fprintf(stderr, "bench_startup: the agreement could not be stored\n");
  const std::vector<std::string> bareArgs = {(here / "bench/bench_bare_window").string(),
                                             (fs::path(QUOBBLE_SOURCE_RESOURCES) / "Splash/logo.png").string()};

  std::vector<double> gameTimes, bareTimes;
  RunSeconds(gameArgs, driver);  // warm the file cache
  RunSeconds(bareArgs, driver);
  for (int i = 0; i < runs; ++i) {
    gameTimes.push_back(RunSeconds(gameArgs, driver));
    bareTimes.push_back(RunSeconds(bareArgs, driver));
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  const double g = Median(gameTimes), b = Median(bareTimes);
  std::printf("driver %s, %d runs each (median wall time, exec to exit)\n", driver.c_str(), runs);
  std::printf("  quobble --frames 1   %7.1f ms\n", g * 1000);
  std::printf("  bench_bare_window    %7.1f ms\n", b * 1000);
  std::printf("  ratio                %7.2f\n", g / b);
  return 0;
}
