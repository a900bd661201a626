// The balance simulator's speed: quobble-sim plays the packaged configuration (all episodes) with
// the careful player, one process per player over every core, and this prints the simulated levels
// a minute of wall time and a minute of processor time (all the players' processes together: the
// figure that holds on a busy machine), with the cores it had and how busy the machine was.
//
//   bench_sim_throughput [--players N] [--jobs N] [--episodes N]   (default: two players a core)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Processor seconds (user and system) of the waited-for children so far.
double ChildrenProcessorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::string players = std::to_string(2 * cores), jobs = std::to_string(cores), episodes;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--players") players = argv[i + 1];
    else if (flag == "--jobs") jobs = argv[i + 1];
    else if (flag == "--episodes") episodes = argv[i + 1];
  }
  char name[] = "/tmp/quobble-bench-sim-XXXXXX";
  const fs::path out = ::mkdtemp(name);
  const fs::path sim = fs::path(QUOBBLE_BINARY_DIR) / "quobble-sim";
  const fs::path config = fs::path(QUOBBLE_SOURCE_RESOURCES) / "Configs/config.json";
  const double loadBefore = LoadAverage();
  std::string command = sim.string() + " --config '" + config.string() + "' --players " + players + " --jobs " + jobs +
                        " --seed 1 --quiet --out '" + out.string() + "'";
  if (!episodes.empty()) command += " --episodes " + episodes;
  command += " > '" + (out / "sim.txt").string() + "' 2>&1";
  const double processorBefore = ChildrenProcessorSeconds();
  const int status = std::system(command.c_str());
  const double processor = ChildrenProcessorSeconds() - processorBefore;
  std::ifstream in(out / "sim.txt");
  std::string line;
  long long levels = 0;
  double seconds = 0;
  while (std::getline(in, line)) {
    if (std::sscanf(line.c_str(), "%lld levels in %lf s", &levels, &seconds) == 2) break;
  }
  std::error_code ec;
  fs::remove_all(out, ec);
  if (status != 0 || seconds <= 0) {
    std::fprintf(stderr, "bench_sim_throughput: quobble-sim failed (%s)\n", command.c_str());
    return 1;
  }
  std::printf("sim_throughput: %lld levels by %s players on %s processes at once (%u cores, load %.1f before)\n",
              levels, players.c_str(), jobs.c_str(), cores, loadBefore);
  std::printf("sim_throughput: %.1f s wall, %.0f levels a minute\n", seconds, levels * 60.0 / seconds);
  std::printf("sim_throughput: %.1f processor-s, %.0f levels a processor-minute (%.4f processor-s a level)\n",
              processor, levels * 60.0 / std::max(1e-9, processor), processor / std::max(1LL, levels));
  return 0;
}
