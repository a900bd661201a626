/*
 * Writes and reads the files that describe a batch of simulated players: run.json for the batch
 * and one numbered CSV per player under "runs". ReadCheckedRuns ties them together. It takes the
 * RunInfo that ReadRunInfo filled and compares the players' files with it and with each other. It
 * hands back rows only if no complaint was recorded, so statistics are not built on a partial or
 * mixed set.
 */
#include "simulator/RunInfo.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "simulator/Csv.h"
#include "simulator/Files.h"

namespace simulator {

namespace fs = std::filesystem;
using RunJson = nlohmann::ordered_json;

// Pads to at least three digits, so player 7 is "player-007.csv" and player 1000 is
// "player-1000.csv". ReadCheckedRuns builds the same names to find the files, so a change here
// affects both.
std::string PlayerCsvName(int player) { return fmt::format("player-{:03}.csv", player); }

bool WritePlayerCsv(const fs::path& file, const std::vector<LevelRow>& rows, const RunInfo& info, int player,
                    std::string& error) {
  // The column order is a contract with ReadRun, which picks fields by position and accepts 17 or
  // 26 of them. A new column means changing both.
  std::string text =
      "episode,level,customers,items,delivered,wrong,stars,money_earned,doubled,money_after,offer_shown,foods_bought,"
      "rewarded_claimed,seconds,offer_cheapest,offer_dearest,money_at_truck,config_version,config_digest,game_version,"
      "game_commit,seed,player,players,row,rows\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LevelRow& r = rows[i];
    // The configuration and player numbers come from the arguments, the game's version, commit and
    // seed from the row itself. The row number and total at the end let a reader notice a file
    // that lost its tail.
    text += fmt::format("{},{},{},{},{},{},{},{:.2f},{},{:.2f},{},{},{},{:.3f},{},{},{:.2f},{},{},{},{},{},{},{},{},{}\n",
                        r.episode, r.level, r.customers, r.items, r.delivered, r.wrong, r.stars, r.earned,
                        r.doubled ? 1 : 0, r.moneyAfter, r.offerShown ? 1 : 0, r.foodsBought, r.rewardedClaimed,
                        r.seconds, r.cheapestOffer, r.dearestOffer, r.moneyAtTruck, CsvQuoted(info.configVersion),
                        info.configDigest, CsvQuoted(r.gameVersion), CsvQuoted(r.gameCommit), r.seed, player,
                        info.players, i + 1, rows.size());
  }
  return WriteWhole(file, text, error);
}

bool WriteRunInfo(const fs::path& dir, const RunInfo& info, std::string& error) {
  // `episodes` is written as null when it was not set; ReadRunInfo then leaves its field
  // untouched.
  RunJson json{{"config", info.name},
            {"config_file", info.configFile},
            {"config_version", info.configVersion},
            {"config_digest", info.configDigest},
            {"skill", info.skill},
            {"ads", info.ads},
            {"seed", info.seed},
            {"players", info.players},
            {"episodes", info.episodes ? RunJson(*info.episodes) : RunJson(nullptr)},
            {"simulator", {{"version", info.simulatorVersion}, {"commit", info.simulatorCommit}}},
            {"source", info.source}};
  if (!info.gameCommit.empty() || !info.gameVersion.empty())
    json["game"] = {{"version", info.gameVersion}, {"commit", info.gameCommit}};
  return WriteWhole(dir / "run.json", json.dump(2) + "\n", error);
}

// Absent optional keys take defaults, but "players" and "config_digest" must be present. `info` is
// filled step by step, so after a failure it may hold a mixture of old and new values.
bool ReadRunInfo(const fs::path& dir, RunInfo& info, std::string& error) {
  std::ifstream in(dir / "run.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Exceptions are turned off here: bad or empty text gives a discarded value, which is not an
  // object, so a missing file and broken JSON end in the same message.
  const RunJson json = RunJson::parse(text.str(), nullptr, false);
  if (!in || !json.is_object() || !json.contains("players") || !json.contains("config_digest")) {
    error = (dir / "run.json").string() + " is missing or is not a run's description (made by this simulator)";
    return false;
  }
  // value() supplies the default only for an absent key; a key holding an incompatible type
  // throws, which is caught below.
  try {
    info.name = json.value("config", std::string());
    info.configFile = json.value("config_file", std::string());
    info.configVersion = json.value("config_version", std::string());
    info.configDigest = json.value("config_digest", std::string());
    info.skill = json.value("skill", std::string("careful"));
    info.ads = json.value("ads", std::string("watch"));
    info.seed = json.value("seed", 1ull);
    info.players = json.value("players", 0);
    info.source = json.value("source", std::string("simulator"));
    if (json.contains("episodes") && json["episodes"].is_number_integer()) info.episodes = json["episodes"].get<int>();
    if (json.contains("simulator")) {
      info.simulatorVersion = json["simulator"].value("version", std::string());
      info.simulatorCommit = json["simulator"].value("commit", std::string());
    }
    if (json.contains("game")) {
      info.gameVersion = json["game"].value("version", std::string());
      info.gameCommit = json["game"].value("commit", std::string());
    }
  } catch (const RunJson::exception&) {
    error = (dir / "run.json").string() + " has a value of the wrong type";
    return false;
  }
  if (info.players < 1) {
    error = (dir / "run.json").string() + " names no players";
    return false;
  }
  return true;
}

// Problems are collected rather than stopping at the first, so one call reports the whole batch.
// Since the final test looks at `errors` itself, a message already in it on entry also leads to an
// empty result.
std::vector<std::vector<LevelRow>> ReadCheckedRuns(const fs::path& dir, RunInfo& info, std::vector<std::string>& errors) {
  std::vector<std::vector<LevelRow>> runs;
  std::string gameVersion, gameCommit;
  for (int player = 1; player <= info.players; ++player) {
    const fs::path csv = dir / "runs" / PlayerCsvName(player);
    const std::string name = csv.string();
    std::error_code ec;
    if (!fs::exists(csv, ec)) {
      errors.push_back(fmt::format("{}: missing: player {} of {} did not finish (or its job did not run)", name,
                                   player, info.players));
      continue;
    }
    std::vector<LevelRow> rows;
    std::string error;
    if (!ReadRun(name, rows, error)) {
      errors.push_back(error);
      continue;
    }
    // Players take consecutive seeds from the run's own: with seed 100, player 3 must have played
    // 102.
    const std::string seed = std::to_string(info.seed + static_cast<unsigned long long>(player - 1));
    auto fail = [&](const std::string& what) { errors.push_back(name + ": " + what); };
    if (rows.empty()) {
      fail("holds no level");
      continue;
    }
    // Both numbers on the last row must equal the count read. If a file of 50 rows lost its last
    // 10 at a line break, its last row says 40 of 50, and 50 does not match the 40 rows read.
    if (rows.back().rows != static_cast<int>(rows.size()) || rows.back().row != static_cast<int>(rows.size())) {
      fail(rows.back().rows == 0 ? "was not written by this simulator (no row numbers)"
                                 : fmt::format("holds {} rows of {}: it is cut off", rows.size(), rows.back().rows));
      continue;
    }
    // Identity is checked on the first row alone; the later rows are taken to belong with it.
    const LevelRow& first = rows.front();
    if (first.configDigest != info.configDigest) {
      fail(fmt::format("played another configuration (\"{}\", digest {}) than the run's (digest {})",
                       first.configVersion, first.configDigest, info.configDigest));
    } else if ((!info.live() && first.seed != seed) || first.player != player || first.players != info.players) {
      // Player number and player count must match in any case; the seed is compared only when the
      // run is not live().
      fail(fmt::format("is player {} of {} with seed {}; the run's player {} of {} has seed {}", first.player,
                       first.players, first.seed, player, info.players, seed));
    } else {
      // The first accepted file that names a game sets the version and commit the later ones must
      // match.
      if (gameCommit.empty() && gameVersion.empty()) {
        gameVersion = first.gameVersion;
        gameCommit = first.gameCommit;
      } else if (first.gameCommit != gameCommit || first.gameVersion != gameVersion) {
        fail(fmt::format("was played by the game {} (commit {}), the others by {} (commit {})", first.gameVersion,
                         first.gameCommit, gameVersion, gameCommit));
      }
      runs.push_back(std::move(rows));
      continue;
    }
  }
  // Files beyond the run's players belong to another run.
  std::error_code ec;
  // With the error code passed in, a missing "runs" folder gives an empty loop instead of an
  // exception; the absent players were already reported above.
  for (const auto& entry : fs::directory_iterator(dir / "runs", ec)) {
    const std::string file = entry.path().filename().string();
    int number = 0;
    // Rebuilding the name from the parsed number leaves out near matches: "player-7.csv" parses as
    // 7 but is not "player-007.csv", so it is ignored.
    if (std::sscanf(file.c_str(), "player-%d.csv", &number) == 1 && file == PlayerCsvName(number) &&
        (number < 1 || number > info.players))
      errors.push_back(fmt::format("{}: the run has {} players; this file is of another run", entry.path().string(),
                                   info.players));
  }
  if (!errors.empty()) return {};
  // The game's identity is copied into `info` only once the whole batch has passed.
  info.gameVersion = gameVersion;
  info.gameCommit = gameCommit;
  return runs;
}

}  // namespace simulator
