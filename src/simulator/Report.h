#pragma once
// What the runs' CSVs say, level by level and as a whole, and the report folder made of it: a
// summary CSV and the SVG plots (stars, failures, money against the offers' prices, time).
#include <cmath>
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
  double failureRate() const { return plays > 0 ? static_cast<double>(fails) / plays : 0; }
};

struct Summary {
  std::vector<LevelStats> levels;  // by episode, then level
  long long plays = 0;
  double meanStars = 0, failureRate = 0, meanFinalMoney = 0;
  int runs = 0;
};

Summary Summarize(const std::vector<std::vector<LevelRow>>& runs);

// Writes DIR/levels.csv and DIR/stars.svg, failures.svg, money.svg, time.svg; false with `error`.
bool WriteReport(const std::string& dir, const Summary& summary, const std::string& configName,
                 const std::string& skill, std::string& error);

}  // namespace simulator
