/*
 * Turns the CSV rows of simulated players into statistics, and those into CSV tables and SVG
 * charts. ReadRun parses one player's file into LevelRow values; the other functions take a vector
 * of such runs, one inner vector per player. Summarize folds them into per-level and overall
 * figures, which WriteReport prints and draws. TruckVisits and Economy work from the raw rows
 * instead, and WriteEconomy writes their results. Nothing is shared between calls, but WriteReport
 * is the one that creates the output folder, so it has to run before WriteEconomy unless the
 * folder already exists.
 */
#include "simulator/Report.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <algorithm>
#include <sstream>

#include "simulator/Csv.h"
#include "simulator/Svg.h"

namespace simulator {

namespace {


// A failed open leaves the stream in a failed state, so the one check after the write covers
// opening as well.
bool WriteText(const std::filesystem::path& file, const std::string& text, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) error = "cannot write " + file.string();
  return static_cast<bool>(out);
}

}  // namespace

// Rows are appended to `rows`, which is not cleared first. On a malformed row the rows before it
// stay there, so a caller must look at the return value before using them.
bool ReadRun(const std::string& csv, std::vector<LevelRow>& rows, std::string& error) {
  std::ifstream in(csv, std::ios::binary);
  if (!in) {
    error = "cannot read " + csv;
    return false;
  }
  std::string line;
  std::getline(in, line);  // the header
  std::vector<double> f;
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitCsv(line);
    const std::size_t numeric = std::min<std::size_t>(fields.size(), 17);
    f.clear();
    // Two layouts are accepted: 17 numeric columns alone, or the same 17 followed by nine that say
    // what played the row.
    bool ok = fields.size() == 17 || fields.size() == 26;
    for (std::size_t i = 0; i < numeric && ok; ++i) {
      char* end = nullptr;
      f.push_back(std::strtod(fields[i].c_str(), &end));
      // The number must take up the whole field, so "12x" is refused. The test for empty is needed
      // because strtod stops at the start of an empty field, which is also its end.
      ok = !fields[i].empty() && end == fields[i].c_str() + fields[i].size();
    }
    // getline sets eof only when it ran out of file before finding a line break. A last row with
    // the right number of fields is refused too, since its last field may have lost digits.
    if (!ok || in.eof()) {
      // A last line without its line break was cut off.
      error = fmt::format("{}:{}: {}", csv, number, in.eof() ? "the last line is cut off" : "not a level row");
      return false;
    }
    LevelRow r;
    r.episode = static_cast<int>(f[0]);
    r.level = static_cast<int>(f[1]);
    r.customers = static_cast<int>(f[2]);
    r.items = static_cast<int>(f[3]);
    r.delivered = static_cast<int>(f[4]);
    r.wrong = static_cast<int>(f[5]);
    r.stars = static_cast<int>(f[6]);
    r.earned = f[7];
    r.doubled = f[8] != 0;
    r.moneyAfter = f[9];
    r.offerShown = f[10] != 0;
    r.foodsBought = static_cast<int>(f[11]);
    r.rewardedClaimed = static_cast<int>(f[12]);
    r.seconds = f[13];
    r.cheapestOffer = static_cast<int>(f[14]);
    r.dearestOffer = static_cast<int>(f[15]);
    r.moneyAtTruck = f[16];
    // A 17-column row keeps the defaults here; its `rows` of 0 is how ReadCheckedRuns tells that
    // the file has no row numbers.
    if (fields.size() == 26) {
      r.configVersion = fields[17];
      r.configDigest = fields[18];
      r.gameVersion = fields[19];
      r.gameCommit = fields[20];
      r.seed = fields[21];
      r.player = std::atoi(fields[22].c_str());
      r.players = std::atoi(fields[23].c_str());
      r.row = std::atoi(fields[24].c_str());
      r.rows = std::atoi(fields[25].c_str());
    }
    rows.push_back(r);
  }
  return true;
}

// Unlike the plain normal interval, this one keeps a useful width at the extremes: 0 failures in
// 10 plays gives about 0 to 0.28, not 0 to 0. The clamps keep rounding from pushing a bound
// outside 0..1.
std::pair<double, double> ShareInterval(long long count, long long total) {
  if (total <= 0) return {0, 0};
  const double z = 1.96, n = static_cast<double>(total), p = static_cast<double>(count) / n;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Works from running totals, so the values need not be kept. For 1, 2 and 3 the sum is 6 and the
// squares 14: the variance is (14 - 12) / 2 = 1 and the margin 1.96 * sqrt(1 / 3), about 1.13.
// Below two values there is no spread to estimate, and the result is 0.
double MeanMargin(double sum, double squares, long long count) {
  if (count < 2) return 0;
  const double n = static_cast<double>(count), mean = sum / n;
  // With equal values, rounding can leave a tiny negative difference, whose square root would be
  // NaN.
  const double variance = std::max(0.0, (squares - n * mean * mean) / (n - 1));
  return 1.96 * std::sqrt(variance / n);
}

// Takes a copy, so sorting leaves the caller's order alone. For 10, 20, 30, 40 and p = 0.1 the
// position is 0.1 * 3 = 0.3, giving 10 + 10 * 0.3 = 13. At p = 1 there is no value above, so
// `above` is held at the last index.
double Quantile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = p * static_cast<double>(values.size() - 1);
  const std::size_t below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(values.size() - 1, below + 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// Works in two passes: the first adds up totals per (episode, level) over the runs, the second
// divides them into LevelStats. Plays and players are counted apart because a player may play a
// level more than once. Empty runs are left out and do not count in `runs`.
Summary Summarize(const std::vector<std::vector<LevelRow>>& runs) {
  struct Sums {
    int plays = 0, fails = 0, players = 0, offers = 0;
    int starCounts[4] = {0, 0, 0, 0};
    double stars = 0, squares = 0, money = 0, seconds = 0, cheapest = 0, dearest = 0, atTruck = 0;
    std::vector<double> moneys;
  };
  std::map<std::pair<int, int>, Sums> sums;
  Summary summary;
  std::vector<double> finalMoneys;
  double playerStars = 0, playerSquares = 0;
  for (const auto& run : runs) {
    if (run.empty()) continue;
    ++summary.runs;
    finalMoneys.push_back(run.back().moneyAfter);
    // Later plays of a level overwrite earlier ones. A player who fails a level with 40 money and
    // then passes it with 90 adds two plays, but one player with 90.
    std::map<std::pair<int, int>, double> lastMoney;
    double runStars = 0;
    for (const LevelRow& r : run) {
      Sums& s = sums[{r.episode, r.level}];
      ++s.plays;
      s.fails += r.stars == 0;
      s.stars += r.stars;
      s.squares += r.stars * r.stars;
      // The clamp keeps an unexpected star count from indexing outside the four counters.
      ++s.starCounts[std::clamp(r.stars, 0, 3)];
      s.seconds += r.seconds;
      runStars += r.stars;
      // A truck that offered nothing for money has a cheapest price of 0, which would pull the
      // mean prices down.
      if (r.offerShown && r.cheapestOffer > 0) {
        ++s.offers;
        s.cheapest += r.cheapestOffer;
        s.dearest += r.dearestOffer;
        s.atTruck += r.moneyAtTruck;
      }
      lastMoney[{r.episode, r.level}] = r.moneyAfter;
    }
    const double mean = runStars / static_cast<double>(run.size());
    playerStars += mean;
    playerSquares += mean * mean;
    // Runs once per player, after the rows are read, so that only the money after the last play of
    // a level enters its mean and quantiles.
    for (const auto& [key, money] : lastMoney) {
      ++sums[key].players;
      sums[key].money += money;
      sums[key].moneys.push_back(money);
    }
  }
  double stars = 0;
  // The map is ordered by episode and then level, which gives summary.levels the order that the
  // tables and charts rely on.
  for (const auto& [key, s] : sums) {
    LevelStats l;
    l.episode = key.first;
    l.level = key.second;
    l.plays = s.plays;
    l.fails = s.fails;
    l.players = s.players;
    l.stars = s.plays ? s.stars / s.plays : 0;
    l.starsMargin = MeanMargin(s.stars, s.squares, s.plays);
    for (int k = 0; k < 4; ++k) {
      l.starCounts[k] = s.starCounts[k];
      summary.starCounts[k] += s.starCounts[k];
    }
    l.seconds = s.plays ? s.seconds / s.plays : 0;
    l.money = s.players ? s.money / s.players : 0;
    l.moneyP10 = Quantile(s.moneys, 0.1);
    l.moneyP50 = Quantile(s.moneys, 0.5);
    l.moneyP90 = Quantile(s.moneys, 0.9);
    // Without a priced offer the three means stay NaN, which WriteReport prints as empty cells
    // rather than as a price of 0.
    if (s.offers > 0) {
      l.cheapestOffer = s.cheapest / s.offers;
      l.dearestOffer = s.dearest / s.offers;
      l.moneyAtTruck = s.atTruck / s.offers;
    }
    summary.levels.push_back(l);
    summary.plays += s.plays;
    summary.fails += s.fails;
    stars += s.stars;
  }
  if (summary.plays > 0) {
    summary.meanStars = stars / static_cast<double>(summary.plays);
    summary.failureRate = static_cast<double>(summary.fails) / static_cast<double>(summary.plays);
  }
  // The sums hold one mean per player, so the count must be the runs and not the plays. The mean
  // itself is taken over plays, so a player with more plays weighs more in it.
  summary.meanStarsMargin = MeanMargin(playerStars, playerSquares, summary.runs);
  if (summary.runs > 0) {
    double total = 0;
    for (double m : finalMoneys) total += m;
    summary.meanFinalMoney = total / summary.runs;
  }
  summary.finalMoneyP10 = Quantile(finalMoneys, 0.1);
  summary.finalMoneyP50 = Quantile(finalMoneys, 0.5);
  summary.finalMoneyP90 = Quantile(finalMoneys, 0.9);
  return summary;
}

std::vector<TruckVisit> TruckVisits(const std::vector<std::vector<LevelRow>>& runs) {
  std::vector<TruckVisit> visits;
  for (std::size_t p = 0; p < runs.size(); ++p) {
    for (const LevelRow& r : runs[p]) {
      if (!r.offerShown) continue;
      TruckVisit v;
      // Rows in the 17-column layout carry no player number; the run's place in the vector,
      // counted from 1, stands in.
      v.player = r.player > 0 ? r.player : static_cast<int>(p) + 1;
      v.episode = r.episode;
      v.level = r.level;
      v.money = r.moneyAtTruck;
      v.cheapest = r.cheapestOffer;
      v.dearest = r.dearestOffer;
      v.bought = r.foodsBought;
      v.rewarded = r.rewardedClaimed;
      visits.push_back(v);
    }
  }
  return visits;
}

// Players are counted per episode they have rows in, so one who stopped in episode 1 does not
// lower the mean of episode 2.
std::vector<EpisodeEconomy> Economy(const std::vector<std::vector<LevelRow>>& runs,
                                    const std::vector<std::pair<int, int>>& foodsToUnlock) {
  std::map<int, EpisodeEconomy> episodes;
  for (const auto& run : runs) {
    std::map<int, int> unlocked;  // per episode this player played
    // foods_bought counts every food unlocked at the truck, the video's too.
    for (const LevelRow& r : run) unlocked[r.episode] += r.foodsBought;
    for (const auto& [episode, count] : unlocked) {
      EpisodeEconomy& e = episodes[episode];
      e.episode = episode;
      ++e.players;
      e.meanUnlocked += count;
      for (const auto& [no, foods] : foodsToUnlock)
        if (no == episode) {
          e.foodsToUnlock = foods;
          // With nothing to unlock (0 foods), each player of the episode counts as having unlocked
          // the lot.
          e.playersUnlockingAll += count >= foods;
        }
    }
  }
  for (const TruckVisit& v : TruckVisits(runs)) {
    EpisodeEconomy& e = episodes[v.episode];
    ++e.visits;
    // Adds 1 when even the cheapest offer was out of reach: a price of 50 against 40 money counts,
    // against exactly 50 it does not.
    e.visitsNothingAffordable += v.nothingAffordable();
  }
  std::vector<EpisodeEconomy> out;
  for (auto& [episode, e] : episodes) {
    // Until this line meanUnlocked holds the sum over the players, not the mean.
    if (e.players > 0) e.meanUnlocked /= e.players;
    out.push_back(e);
  }
  return out;
}

bool WriteEconomy(const std::string& dir, const std::vector<std::vector<LevelRow>>& runs,
                  const std::vector<std::pair<int, int>>& foodsToUnlock, std::string& error) {
  namespace fs = std::filesystem;
  // When an episode's number of foods is unknown (-1), its two dependent cells are left empty, so
  // that they do not read as zero.
  std::string economy = "episode,players,foods_to_unlock,mean_foods_unlocked,players_unlocking_all,truck_visits,"
                        "visits_nothing_affordable\n";
  for (const EpisodeEconomy& e : Economy(runs, foodsToUnlock))
    economy += fmt::format("{},{},{},{:.2f},{},{},{}\n", e.episode, e.players,
                           e.foodsToUnlock >= 0 ? std::to_string(e.foodsToUnlock) : std::string(), e.meanUnlocked,
                           e.foodsToUnlock >= 0 ? std::to_string(e.playersUnlockingAll) : std::string(), e.visits,
                           e.visitsNothingAffordable);
  std::string trucks = "player,episode,level,money_at_truck,cheapest_offer,dearest_offer,nothing_affordable,"
                       "foods_unlocked,of_them_by_video\n";
  for (const TruckVisit& v : TruckVisits(runs))
    trucks += fmt::format("{},{},{},{:.2f},{},{},{},{},{}\n", v.player, v.episode, v.level, v.money, v.cheapest,
                          v.dearest, v.nothingAffordable() ? 1 : 0, v.bought, v.rewarded);
  // trucks.csv is not attempted when economy.csv fails, so `error` names the first file that could
  // not be written.
  return WriteText(fs::path(dir) / "economy.csv", economy, error) && WriteText(fs::path(dir) / "trucks.csv", trucks, error);
}

bool WriteReport(const std::string& dir, const Summary& summary, const std::string& configName,
                 const std::string& skill, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code is not examined: if the folder could not be made, writing levels.csv just below
  // fails and reports it.
  fs::create_directories(dir, ec);
  std::string csv = "episode,level,plays,players,mean_stars,failure_rate,mean_money_after,mean_seconds,"
                    "mean_cheapest_offer,mean_dearest_offer,mean_money_at_truck,mean_stars_margin,failure_rate_low,"
                    "failure_rate_high,share_0_stars,share_1_star,share_2_stars,share_3_stars,money_after_p10,"
                    "money_after_p50,money_after_p90\n";
  for (const LevelStats& l : summary.levels) {
    // A NaN price becomes an empty cell, setting "no offer here" apart from a number.
    auto price = [](double v) { return std::isfinite(v) ? fmt::format("{:.2f}", v) : std::string(); };
    const auto [low, high] = ShareInterval(l.fails, l.plays);
    csv += fmt::format("{},{},{},{},{:.3f},{:.3f},{:.2f},{:.2f},{},{},{},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},"
                       "{:.2f},{:.2f},{:.2f}\n",
                       l.episode, l.level, l.plays, l.players, l.stars, l.failureRate(), l.money, l.seconds,
                       price(l.cheapestOffer), price(l.dearestOffer), price(l.moneyAtTruck), l.starsMargin, low, high,
                       l.starShare(0), l.starShare(1), l.starShare(2), l.starShare(3), l.moneyP10, l.moneyP50,
                       l.moneyP90);
  }
  if (!WriteText(fs::path(dir) / "levels.csv", csv, error)) return false;

  // The charts start as copies of this one, so they share the same horizontal axis: one entry per
  // level, in the order of summary.levels.
  LevelChart base;
  for (const LevelStats& l : summary.levels) {
    base.episodeOf.push_back(fmt::format("episode {}", l.episode));
    base.levelOf.push_back(l.level);
  }
  const std::string subtitle =
      fmt::format("{} · skill {} · {} players, {} levels played · mean {:.2f} stars, {:.1f}% failed", configName, skill,
                  summary.runs, summary.plays, summary.meanStars, summary.failureRate * 100);
  // Collects one number per level in that same order, which keeps a series lined up with the axis
  // labels.
  auto values = [&](auto get) {
    std::vector<double> v;
    for (const LevelStats& l : summary.levels) v.push_back(get(l));
    return v;
  };

  LevelChart stars = base;
  stars.title = "Stars per level";
  stars.subtitle = subtitle;
  stars.yLabel = "mean stars of a play";
  stars.yMax = 3;
  // The second series is a constant 2, a reference line to read the means against.
  stars.series = {{"mean stars", "#f2a93b", values([](const LevelStats& l) { return l.stars; }), true},
                  {"two stars", "#2f6fb0", std::vector<double>(summary.levels.size(), 2.0), false}};

  LevelChart failures = base;
  failures.title = "Failure rate per level";
  failures.subtitle = subtitle;
  failures.yLabel = "plays lost (%)";
  failures.yMax = 100;
  failures.series = {{"lost", "#d0483c", values([](const LevelStats& l) { return 100 * l.failureRate(); }), true}};

  LevelChart money = base;
  money.title = "Money over levels against the offers' prices";
  money.subtitle = subtitle;
  money.yLabel = "money";
  // Levels without a priced offer hand NaN to the three offer series; the values are passed on
  // unfiltered so that positions still match the levels.
  money.series = {{"cheapest offer", "#8fb8e0", values([](const LevelStats& l) { return l.cheapestOffer; }), true},
                  {"dearest offer", "#9b59b6", values([](const LevelStats& l) { return l.dearestOffer; }), false, true},
                  {"money after the level", "#3a9a5b", values([](const LevelStats& l) { return l.money; }), false},
                  {"poorest tenth's money after it", "#a0c878", values([](const LevelStats& l) { return l.moneyP10; }),
                   false},
                  {"money as the truck came", "#e07b00", values([](const LevelStats& l) { return l.moneyAtTruck; }),
                   false, true}};

  LevelChart time = base;
  time.title = "Time per level";
  time.subtitle = subtitle;
  time.yLabel = "game seconds of a play";
  time.series = {{"mean seconds", "#5b7fa6", values([](const LevelStats& l) { return l.seconds; }), true}};

  return WriteText(fs::path(dir) / "stars.svg", ChartSvg(stars), error) &&
         WriteText(fs::path(dir) / "failures.svg", ChartSvg(failures), error) &&
         WriteText(fs::path(dir) / "money.svg", ChartSvg(money), error) &&
         WriteText(fs::path(dir) / "time.svg", ChartSvg(time), error);
}

}  // namespace simulator
