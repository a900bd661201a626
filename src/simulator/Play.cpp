/*
 * Runs the game as a child process for one simulated player and turns its raw record into a
 * checked CSV. The calls go Prepare, Spawn with the prepared argv, WaitFor, Seal and then CleanUp.
 * Seal may quote the game's log from the data folder, so CleanUp has to come after it. The game is
 * told to write to a .part file and Seal makes the final CSV from it, so a record refused by Seal
 * never reaches that name.
 */
#include "simulator/Play.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "simulator/Csv.h"
#include "simulator/Files.h"
#include "wiring/Splash.h"
#include "platform/storage/Store.h"

// POSIX leaves this declaration to the program; Spawn passes it on so the game inherits this
// process's environment.
extern char** environ;

namespace simulator {

namespace fs = std::filesystem;

namespace {

// Frames allowed per level at the 1/60 step: a level takes about 1,600 and a truck visit adds some;
// a run that hangs stops there.
constexpr long long kFramesPerLevel = 6000;

std::optional<double> SkillNumber(const std::string& skill) {
  if (skill.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(skill.c_str(), &end);
  // strtod stops at the first character it cannot use, so "0.5x" ends early and is refused as a
  // whole.
  if (end != skill.c_str() + skill.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string CheckSkill(const std::string& skill) {
  if (skill == "careful" || skill == "sloppy") return {};
  const std::optional<double> number = SkillNumber(skill);
  // The range test is negated so that NaN, which strtod accepts and which fails both comparisons,
  // is refused too.
  if (!number || !(*number >= 0 && *number <= 1)) return "--skill takes careful, sloppy or a number from 0 to 1";
  return {};
}

std::string BotStyleFor(const std::string& skill) {
  if (skill == "careful" || skill == "sloppy") return skill;
  // A number is the careful player at that skill (--bot-skill).
  return "careful";
}

std::optional<PreparedPlay> Prepare(const PlayOptions& options, std::string& error) {
  PreparedPlay play;
  std::error_code ec;
  if (options.keepData) {
    play.dataFolder = *options.keepData;
    play.temporary = false;
    // Old contents go first, so a kept folder starts as empty as a temporary one.
    fs::remove_all(play.dataFolder, ec);
    fs::create_directories(play.dataFolder, ec);
    if (ec) {
      error = "cannot make the data folder " + play.dataFolder + ": " + ec.message();
      return std::nullopt;
    }
  } else {
    std::string name = (fs::temp_directory_path(ec) / "quobble-sim-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    if (!::mkdtemp(name.data())) {
      error = "cannot make a temporary data folder";
      return std::nullopt;
    }
    play.dataFolder = name;
  }
  platform::OpenStore(play.dataFolder);
  platform::Store().SetInt(Splash::kUserAgreementKey, 1);
  platform::CloseStore();

  // With 10 levels the limit is 6000 * 10 + 6000 = 66,000 frames; without a level count 200 levels
  // are assumed, giving 1,206,000.
  const long long frames = kFramesPerLevel * (options.levels > 0 ? options.levels : 200) + 6000;
  play.argv = {options.game, "--headless", "--bot", BotStyleFor(options.skill), "--seed", std::to_string(options.seed),
               "--config", options.config, "--data-dir", play.dataFolder, "--record-levels", options.csv + ".part",
               "--frames", std::to_string(frames)};
  if (options.episodes) {
    play.argv.push_back("--stop-after-episodes");
    play.argv.push_back(std::to_string(*options.episodes));
  }
  if (options.draw) play.argv.push_back("--draw-frames");
  if (options.ads == "never") {
    play.argv.push_back("--bot-videos");
    play.argv.push_back("never");
  } else if (options.ads == "noload") {
    play.argv.push_back("--ads");
    play.argv.push_back("nofill");
  }
  // The words careful and sloppy are no numbers, so they travel in --bot alone.
  if (SkillNumber(options.skill)) {
    play.argv.push_back("--bot-skill");
    play.argv.push_back(options.skill);
  }
  if (options.screen) {
    play.argv.push_back("--screen");
    play.argv.push_back(*options.screen);
  }
  return play;
}

void CleanUp(const PreparedPlay& play) {
  if (!play.temporary) return;
  std::error_code ec;
  fs::remove_all(play.dataFolder, ec);
}

int Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // These pointers borrow the strings in args, which stay alive through the spawn call; the list
  // must end in a null pointer.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

int WaitFor(int pid) {
  int status = 0;
  // The -1 of a failed Spawn comes back as -1 here, as does a game ended by a signal.
  if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string LastLoggedError(const std::string& dataFolder) {
  std::ifstream in(fs::path(dataFolder) / "quobble.log");
  std::string line, last;
  while (std::getline(in, line))
    if (line.rfind("ERROR", 0) == 0 || line.rfind("error", 0) == 0) last = line;
  return last;
}

bool Seal(const PlayOptions& options, const std::string& dataFolder, std::string& error) {
  const std::string part = options.csv + ".part";
  std::ifstream in(part, std::ios::binary);
  std::string header, line;
  std::vector<std::string> rows;
  if (!in || !std::getline(in, header)) {
    error = "the game wrote no record";
    return false;
  }
  while (std::getline(in, line))
    if (!line.empty()) rows.push_back(line);
  if (rows.empty()) {
    error = "the game played no level";
    const std::string logged = LastLoggedError(dataFolder);
    if (!logged.empty()) error += " (its log: " + logged + ")";
    return false;
  }
  for (const std::string& row : rows) {
    // Each row is checked, so a single one with another digest refuses the whole record.
    const std::vector<std::string> fields = SplitCsv(row);
    // config_version, config_digest: the 18th and 19th columns.
    if (fields.size() < 19 || fields[18] != options.digest) {
      const std::string logged = LastLoggedError(dataFolder);
      error = fmt::format("the game did not play {} (it played \"{}\", digest {}){}", options.config,
                          fields.size() > 17 ? fields[17] : "?", fields.size() > 18 ? fields[18] : "?",
                          logged.empty() ? "" : "; its log: " + logged);
      return false;
    }
  }
  std::string text = header + ",player,players,row,rows\n";
  for (std::size_t i = 0; i < rows.size(); ++i)
    text += rows[i] + fmt::format(",{},{},{},{}\n", options.player, options.players, i + 1, rows.size());
  if (!WriteWhole(options.csv, text, error)) return false;
  std::error_code ec;
  // The part file goes only once the CSV is in place, and failing to remove it does not fail the
  // run.
  fs::remove(part, ec);
  return true;
}

std::string Beside(const std::string& name) {
  std::error_code ec;
  // On Linux this link names the running executable; if it cannot be read, the bare name is
  // returned.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? name : (self.parent_path() / name).string();
}

}  // namespace simulator
