/*
 * Runs a batch of plays as child processes, at most `parallel` at a time, and gathers failures,
 * row counts and wall-clock time into one result. RunPlays is a single-threaded polling loop: it
 * fills the free slots through Prepare and Spawn, collects ended children without blocking, then
 * seals, counts and cleans up after them. The map from pid to play index and prepared folder is
 * its record of what is still running. Signal handlers only set a flag, which the loop reads at
 * the top of a pass, so the stopping work happens in ordinary code.
 */
#include "simulator/Pool.h"

#include <fmt/format.h>
#include <sched.h>
#include <sys/wait.h>

#include <cerrno>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace simulator {

namespace {

using Clock = std::chrono::steady_clock;

// A stop (Ctrl+C, kill) ends the players too, with their temporary folders, rather than leaving them
// playing on their own.
volatile std::sig_atomic_t stopRequested = 0;
// Setting a flag is about all a signal handler may safely do; killing, waiting and deleting
// folders are left to RunPlays.
void OnStop(int) { stopRequested = 1; }

// A game asked to stop has this long to end on its own before it is killed.
constexpr int kStopSeconds = 3;

// Waits for `pid`, killing it once `seconds` have passed.
void EndWithin(int pid, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  // With WNOHANG, 0 means the child still runs. Its pid (now reaped) or -1 (nothing to wait for)
  // ends the loop.
  while (::waitpid(pid, nullptr, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// For example, 200 of 1000 levels after 50 s gives 4.0 levels/s and 800 / 4 = 200 s left. With no
// rate yet the time stays "--".
void ShowProgress(long long done, long long expected, double seconds, bool last) {
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  std::string left = "--";
  if (rate > 0 && expected > done) left = fmt::format("{:.0f} s", static_cast<double>(expected - done) / rate);
  if (expected <= done) left = "0 s";
  // The carriage return redraws the same terminal line, and the spaces after "left" cover the tail
  // of a longer earlier text.
  std::fprintf(stderr, "\r%lld/%lld levels  %.1f levels/s  %s left   %s", done, expected, rate, left.c_str(),
               last ? "\n" : "");
  std::fflush(stderr);
}

}  // namespace

int DefaultJobs() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // An affinity mask of four processors gives 4 even on a larger machine. The hardware count is
  // the fallback, and it may be 0 when unknown, hence the final 1.
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// Counts line breaks, so a row still being written is not counted: a header and three whole rows
// make 4 breaks and give 3. A file that cannot be opened gives 0.
long long RowsIn(const std::string& csv) {
  std::ifstream in(csv, std::ios::binary);
  long long lines = 0;
  char buffer[8192];
  // The last block is usually short: read() then fails although gcount() holds bytes, which must
  // still be counted.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) lines += buffer[i] == '\n';
    if (!in) break;
  }
  return lines > 0 ? lines - 1 : 0;
}

PoolResult RunPlays(const std::vector<PlayOptions>& plays, int parallel, long long expectedLevels, bool progress) {
  PoolResult result;
  const auto started = Clock::now();
  std::map<int, std::pair<std::size_t, PreparedPlay>> running;  // pid -> play index, its folder
  std::size_t next = 0;
  long long finishedRows = 0;
  auto lastShown = Clock::now();
  if (parallel < 1) parallel = 1;
  stopRequested = 0;
  auto previousInt = std::signal(SIGINT, OnStop);
  auto previousTerm = std::signal(SIGTERM, OnStop);

  while (next < plays.size() || !running.empty()) {
    if (stopRequested) {
      // Signal the whole group before waiting for anyone, so that the games wind down side by
      // side.
      for (const auto& [pid, entry] : running) ::kill(pid, SIGTERM);
      for (const auto& [pid, entry] : running) {
        EndWithin(pid, kStopSeconds);
        CleanUp(entry.second);
        std::error_code ec;
        std::filesystem::remove(plays[entry.first].csv + ".part", ec);
      }
      running.clear();
      result.failed += static_cast<int>(plays.size() - next) + 1;
      result.errors.push_back("stopped");
      break;
    }
    // A play that fails to start takes no slot, so the loop goes straight on to the next one.
    while (next < plays.size() && static_cast<int>(running.size()) < parallel) {
      std::string error;
      std::optional<PreparedPlay> play = Prepare(plays[next], error);
      const int pid = play ? Spawn(play->argv) : -1;
      if (pid < 0) {
        ++result.failed;
        result.errors.push_back(fmt::format("{}: {}", plays[next].csv, error.empty() ? "cannot start the game" : error));
        if (play) CleanUp(*play);
      } else {
        running.emplace(pid, std::make_pair(next, std::move(*play)));
      }
      ++next;
    }
    // Since `parallel` is at least 1, an empty map here means that no plays are left to start.
    if (running.empty()) break;
    int status = 0;
    const int pid = ::waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      auto it = running.find(pid);
      // Waiting for -1 can also return a child that was not started here; such a pid is ignored.
      if (it != running.end()) {
        const PlayOptions& play = plays[it->second.first];
        const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::string error;
        if (!ended) {
          error = WIFEXITED(status) ? fmt::format("the game ended with exit code {}", WEXITSTATUS(status))
                                    : fmt::format("the game was ended by signal {}", WTERMSIG(status));
          const std::string logged = LastLoggedError(it->second.second.dataFolder);
          if (!logged.empty()) error += " (its log: " + logged + ")";
        }
        // A zero exit code is not enough: the play must also be sealed. Seal is not called for a
        // game that ended badly, so the error built above stays.
        if (ended ? !Seal(play, it->second.second.dataFolder, error) : true) {
          ++result.failed;
          result.errors.push_back(fmt::format("{}: {}", play.csv, error));
        }
        finishedRows += RowsIn(play.csv);
        // The folder goes last, because LastLoggedError and Seal are both given its data folder.
        CleanUp(it->second.second);
        running.erase(it);
      }
      // Skip the sleep, so that the freed slot is refilled and other ended games are collected at
      // once.
      continue;
    }
    if (pid < 0 && errno != EINTR) break;
    // Nothing ended yet: a progress line twice a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (progress && Clock::now() - lastShown > std::chrono::milliseconds(500)) {
      lastShown = Clock::now();
      long long rows = finishedRows;
      // Running plays are counted from their ".part" files and finished ones from finishedRows, so
      // a play is not counted twice.
      for (const auto& [runningPid, entry] : running) rows += RowsIn(plays[entry.first].csv + ".part");
      ShowProgress(rows, expectedLevels, std::chrono::duration<double>(Clock::now() - started).count(), false);
    }
  }
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  result.levels = finishedRows;
  result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (progress) ShowProgress(result.levels, expectedLevels, result.seconds, true);
  return result;
}

}  // namespace simulator
