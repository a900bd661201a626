#pragma once
// What a run folder was made of (run.json): the configuration (its name, version and digest), the
// players' settings, the first seed and the player count, the simulator's version and commit, and
// once summarized the game's; and the check that the players' CSVs in it are that run's, all there
// and whole.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "simulator/Report.h"

namespace simulator {

struct RunInfo {
  std::string name;  // for titles: the configuration's version, else its file's name
  std::string configFile, configVersion, configDigest;
  std::string skill = "careful", ads = "watch";
  unsigned long long seed = 1;
  int players = 0;
  std::optional<int> episodes;
  std::string simulatorVersion, simulatorCommit;
  std::string gameVersion, gameCommit;  // what the rows say played them; empty before a summary
  // "simulator", or "analytics" for live play read back (no seeds, no game commit in its rows).
  std::string source = "simulator";
  bool live() const { return source == "analytics"; }
};

bool WriteRunInfo(const std::filesystem::path& dir, const RunInfo& info, std::string& error);
// false with `error` when DIR/run.json is missing or not a run's description.
bool ReadRunInfo(const std::filesystem::path& dir, RunInfo& info, std::string& error);

// The players' rows of DIR/runs, in player order, checked against `info`: every player's CSV is
// there, no row is cut off and none is missing (each row knows its number of the file's rows), and
// each row names the run's configuration digest, the player's seed and the player count. The errors
// name the files; nothing is returned when there is one. The game's version and commit go into
// `info` (the errors say so when the players disagree).
std::vector<std::vector<LevelRow>> ReadCheckedRuns(const std::filesystem::path& dir, RunInfo& info,
                                                   std::vector<std::string>& errors);

std::string PlayerCsvName(int player);

// The rows of one player as the simulator writes its CSV (the game's columns, then the player's
// number, the player count and each row's number of the file's rows); written under a temporary name
// and renamed. For live play read back: the configuration's version and digest are the run's.
bool WritePlayerCsv(const std::filesystem::path& file, const std::vector<LevelRow>& rows, const RunInfo& info,
                    int player, std::string& error);

}  // namespace simulator
