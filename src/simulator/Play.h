#pragma once
// One simulated player: the real game binary, headless, played by the bot from a fresh data folder
// of its own through the configuration under test, writing one CSV row per level.
#include <optional>
#include <string>
#include <vector>

namespace simulator {

struct PlayOptions {
  std::string game;                // the quobble executable
  std::string config;              // the configuration file played
  std::string skill = "careful";   // careful | sloppy | a number from 0 to 1
  std::string ads = "watch";       // watch | never (the player never watches a video) | noload (no ad loads)
  unsigned long long seed = 1;
  std::optional<int> episodes;     // the first N episodes; all when empty
  int levels = 0;                  // how many levels those episodes hold (for the frame limit)
  std::string csv;                 // where the rows go (the game writes CSV.part; Seal makes CSV of it)
  std::string digest;              // the configuration's digest: a run that played another is refused
  int player = 1, players = 1;     // which of how many players, written into each row
  std::optional<std::string> keepData;  // keep the data folder here instead of a removed temporary one
  bool draw = false;               // draw every frame (the comparison run); logic only otherwise
  std::optional<std::string> screen;  // the game's --screen WxH
};

// "careful", "sloppy", or a number in [0, 1]; the error message, or empty.
std::string CheckSkill(const std::string& skill);
// The bot style the game is run with for a skill.
std::string BotStyleFor(const std::string& skill);

// The data folder made ready (agreement given) and the game's command line.
struct PreparedPlay {
  std::vector<std::string> argv;
  std::string dataFolder;
  bool temporary = true;
};
std::optional<PreparedPlay> Prepare(const PlayOptions& options, std::string& error);
// Removes a temporary data folder.
void CleanUp(const PreparedPlay& play);

// Runs argv (no shell) with its output thrown away; returns the process id, or -1.
int Spawn(const std::vector<std::string>& argv);
// Waits for that process; its exit code, or -1 when it did not exit normally.
int WaitFor(int pid);

// After the game ended well: checks the rows it wrote (the configuration it played is the one asked
// for, at least one level) and writes them to the player's CSV with the player's number, the player
// count and each row's number of the file's rows, under a temporary name renamed at the end; false
// with `error`. `dataFolder` is the game's, whose log is quoted when it played another configuration.
bool Seal(const PlayOptions& options, const std::string& dataFolder, std::string& error);
// The game's last error line in its data folder's log, or empty.
std::string LastLoggedError(const std::string& dataFolder);

// The executable beside this program with that name.
std::string Beside(const std::string& name);

}  // namespace simulator
