#pragma once
// What the runs' CSVs say, level by level and as a whole, and the report folder made of it: a
// summary CSV and the SVG plots (stars, failures, money against the offers' prices, time).
#include <cmath>
#include <utility>
#include <string>
#include <vector>

namespace simulator {

// One CSV row of a run, as the game's level recorder writes it.
struct LevelRow {
  int episode = 0, level = 0, customers = 0, items = 0, delivered = 0, wrong = 0, stars = 0;
  double earned = 0;
  bool doubled = false;
  double moneyAfter = 0;
  bool offerShown = false;
  int foodsBought = 0, rewardedClaimed = 0;
  double seconds = 0;
  int cheapestOffer = 0, dearestOffer = 0;
  double moneyAtTruck = 0;  // what the player had as the truck came (0 without a truck)
  // What played it (empty in a record of an older simulator).
  std::string configVersion, configDigest, gameVersion, gameCommit, seed;
  int player = 0, players = 0, row = 0, rows = 0;  // the player of how many; the row of the file's rows
};

// A run's rows; false with `error` set when the file cannot be read or a row is malformed.
bool ReadRun(const std::string& csv, std::vector<LevelRow>& rows, std::string& error);

struct LevelStats {
  int episode = 0, level = 0;
  int plays = 0, fails = 0, players = 0;
  double stars = 0;          // mean over the plays
  double money = 0;          // mean money after the player's last play of it
  double seconds = 0;        // mean game seconds of a play
  double cheapestOffer = NAN, dearestOffer = NAN;  // mean prices where the truck came after it
  double moneyAtTruck = NAN;                        // mean money as the truck came
  int starCounts[4] = {0, 0, 0, 0};                  // plays that earned 0, 1, 2 and 3 stars
  double starsMargin = 0;                            // half the 95 % interval of the mean stars
  double moneyP10 = 0, moneyP50 = 0, moneyP90 = 0;   // over the players' money after it
  double failureRate() const { return plays > 0 ? static_cast<double>(fails) / plays : 0; }
  double starShare(int stars) const { return plays > 0 ? static_cast<double>(starCounts[stars]) / plays : 0; }
};

// The 95 % interval of a share of `count` in `total` (Wilson's): [low, high].
std::pair<double, double> ShareInterval(long long count, long long total);
// Half the 95 % interval of the mean of values with this sum, sum of squares and count (normal).
double MeanMargin(double sum, double squares, long long count);
// The p-quantile (0..1) of the values, interpolated; 0 for none.
double Quantile(std::vector<double> values, double p);

struct Summary {
  std::vector<LevelStats> levels;  // by episode, then level
  long long plays = 0, fails = 0;
  double meanStars = 0, failureRate = 0, meanFinalMoney = 0;
  // Over the players (each player's mean stars is one value: the plays of one player are not
  // independent of each other), half the 95 % interval.
  double meanStarsMargin = 0;
  long long starCounts[4] = {0, 0, 0, 0};
  double finalMoneyP10 = 0, finalMoneyP50 = 0, finalMoneyP90 = 0;
  int runs = 0;
  double starShare(int stars) const { return plays > 0 ? static_cast<double>(starCounts[stars]) / plays : 0; }
};

// One truck visit of one player: the money it had and the prices offered for money.
struct TruckVisit {
  int player = 0, episode = 0, level = 0;
  double money = 0;
  int cheapest = 0, dearest = 0;  // 0 when nothing was offered for money
  int bought = 0, rewarded = 0;
  bool nothingAffordable() const { return cheapest > 0 && cheapest > money; }
};

// Per episode: what the players unlocked and how the truck visits went.
struct EpisodeEconomy {
  int episode = 0, players = 0;
  int foodsToUnlock = -1;  // the episode's foods locked at its start; -1 when unknown
  double meanUnlocked = 0;  // foods unlocked by the truck, a player's mean
  int playersUnlockingAll = 0;
  int visits = 0, visitsNothingAffordable = 0;
};

std::vector<TruckVisit> TruckVisits(const std::vector<std::vector<LevelRow>>& runs);
// `foodsToUnlock`: by episode number, the foods locked at the episode's start.
std::vector<EpisodeEconomy> Economy(const std::vector<std::vector<LevelRow>>& runs,
                                    const std::vector<std::pair<int, int>>& foodsToUnlock);

Summary Summarize(const std::vector<std::vector<LevelRow>>& runs);

// Writes DIR/levels.csv and DIR/stars.svg, failures.svg, money.svg, time.svg; false with `error`.
// and, with the runs, economy.csv (per episode) and trucks.csv (per player and visit).
bool WriteReport(const std::string& dir, const Summary& summary, const std::string& configName,
                 const std::string& skill, std::string& error);
bool WriteEconomy(const std::string& dir, const std::vector<std::vector<LevelRow>>& runs,
                  const std::vector<std::pair<int, int>>& foodsToUnlock, std::string& error);

}  // namespace simulator
