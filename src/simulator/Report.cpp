/*
 * Reads the level rows of simulated runs, condenses them to one record per episode and level, and
 * writes those as a CSV and four charts. ReadRun parses one file, Summarize takes the rows of the
 * runs together, and WriteReport formats the result, leaving the drawing to ChartSvg. Rows have to
 * stay in the order they were played, because the last row of a run, and its last for each level,
 * supply the money figures. Prices with no offer behind them stay NaN, which becomes an empty CSV
 * cell and a gap in the chart.
 */
#include "simulator/Report.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "simulator/Svg.h"

namespace simulator {

namespace {

// Fails on the first field that is empty or not wholly a number. The loop also runs when start
// equals the length, so "1,2," yields an empty third field and is refused.
bool SplitNumbers(const std::string& line, std::vector<double>& out) {
  out.clear();
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t comma = std::min(line.find(',', start), line.size());
    const std::string field = line.substr(start, comma - start);
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    if (field.empty() || end != field.c_str() + field.size()) return false;
    out.push_back(value);
    start = comma + 1;
  }
  return true;
}

bool WriteText(const std::filesystem::path& file, const std::string& text, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) error = "cannot write " + file.string();
  return static_cast<bool>(out);
}

}  // namespace

bool ReadRun(const std::string& csv, std::vector<LevelRow>& rows, std::string& error) {
  std::ifstream in(csv);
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
    // Columns are read by position, 0 to 16. Further ones are ignored, but must still be numbers.
    if (!SplitNumbers(line, f) || f.size() < 17) {
      error = fmt::format("{}:{}: not a level row", csv, number);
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
    // Rows are appended: what the vector already held stays, and rows read before a malformed line
    // remain in it when the call fails.
    rows.push_back(r);
  }
  return true;
}

Summary Summarize(const std::vector<std::vector<LevelRow>>& runs) {
  // Raw totals for one level, divided only at the end. Plays, players and offers are counted apart
  // because they are the divisors of different means.
  struct Sums {
    int plays = 0, fails = 0, players = 0, offers = 0;
    double stars = 0, money = 0, seconds = 0, cheapest = 0, dearest = 0, atTruck = 0;
  };
  std::map<std::pair<int, int>, Sums> sums;
  Summary summary;
  double finalMoney = 0;
  for (const auto& run : runs) {
    if (run.empty()) continue;
    ++summary.runs;
    finalMoney += run.back().moneyAfter;
    std::map<std::pair<int, int>, double> lastMoney;
    for (const LevelRow& r : run) {
      Sums& s = sums[{r.episode, r.level}];
      ++s.plays;
      s.fails += r.stars == 0;
      s.stars += r.stars;
      s.seconds += r.seconds;
      // Only plays that showed an offer with a price enter the price means, so zeros from the
      // others do not pull them down.
      if (r.offerShown && r.cheapestOffer > 0) {
        ++s.offers;
        s.cheapest += r.cheapestOffer;
        s.dearest += r.dearestOffer;
        s.atTruck += r.moneyAtTruck;
      }
      // A replay overwrites the earlier amount, so a run gives one value per level. If one player
      // ends a level with 40 and then 55, and another with 65, plays is 3, players is 2 and the
      // mean money is (55 + 65) / 2 = 60.
      lastMoney[{r.episode, r.level}] = r.moneyAfter;
    }
    for (const auto& [key, money] : lastMoney) {
      ++sums[key].players;
      sums[key].money += money;
    }
  }
  long long fails = 0;
  double stars = 0;
  // The map is ordered by its key, which gives the levels sorted by episode and then by level.
  for (const auto& [key, s] : sums) {
    LevelStats l;
    l.episode = key.first;
    l.level = key.second;
    l.plays = s.plays;
    l.fails = s.fails;
    l.players = s.players;
    l.stars = s.plays ? s.stars / s.plays : 0;
    l.seconds = s.plays ? s.seconds / s.plays : 0;
    l.money = s.players ? s.money / s.players : 0;
    if (s.offers > 0) {
      l.cheapestOffer = s.cheapest / s.offers;
      l.dearestOffer = s.dearest / s.offers;
      l.moneyAtTruck = s.atTruck / s.offers;
    }
    summary.levels.push_back(l);
    summary.plays += s.plays;
    fails += s.fails;
    stars += s.stars;
  }
  if (summary.plays > 0) {
    // Weighted by plays, not a mean of the level means: 9 stars over 3 plays and 1 star over 1
    // play give 10 / 4 = 2.5, where averaging the level means would give 2.
    summary.meanStars = stars / static_cast<double>(summary.plays);
    summary.failureRate = static_cast<double>(fails) / static_cast<double>(summary.plays);
  }
  if (summary.runs > 0) summary.meanFinalMoney = finalMoney / summary.runs;
  return summary;
}

bool WriteReport(const std::string& dir, const Summary& summary, const std::string& configName,
                 const std::string& skill, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code is not looked at here; without the folder, opening levels.csv fails and that is
  // what gets reported.
  fs::create_directories(dir, ec);
  std::string csv = "episode,level,plays,players,mean_stars,failure_rate,mean_money_after,mean_seconds,"
                    "mean_cheapest_offer,mean_dearest_offer,mean_money_at_truck\n";
  for (const LevelStats& l : summary.levels) {
    // Formats a mean price with two decimals, or as an empty cell when no offer was counted, so
    // that "nan" does not get into the CSV.
    auto price = [](double v) { return std::isfinite(v) ? fmt::format("{:.2f}", v) : std::string(); };
    csv += fmt::format("{},{},{},{},{:.3f},{:.3f},{:.2f},{:.2f},{},{},{}\n", l.episode, l.level, l.plays, l.players,
                       l.stars, l.failureRate(), l.money, l.seconds, price(l.cheapestOffer), price(l.dearestOffer),
                       price(l.moneyAtTruck));
  }
  if (!WriteText(fs::path(dir) / "levels.csv", csv, error)) return false;

  // The shared horizontal axis. The charts copy it and take their values from summary.levels in
  // the same order, so index i means the same level in both.
  LevelChart base;
  for (const LevelStats& l : summary.levels) {
    base.episodeOf.push_back(fmt::format("episode {}", l.episode));
    base.levelOf.push_back(l.level);
  }
  const std::string subtitle =
      fmt::format("{} · skill {} · {} players, {} levels played · mean {:.2f} stars, {:.1f}% failed", configName, skill,
                  summary.runs, summary.plays, summary.meanStars, summary.failureRate * 100);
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
  // Series are painted in the order listed, so the later ones lie over the cheapest offers.
  money.series = {{"cheapest offer", "#8fb8e0", values([](const LevelStats& l) { return l.cheapestOffer; }), true},
                  {"dearest offer", "#9b59b6", values([](const LevelStats& l) { return l.dearestOffer; }), false, true},
                  {"money after the level", "#3a9a5b", values([](const LevelStats& l) { return l.money; }), false},
                  {"money as the truck came", "#e07b00", values([](const LevelStats& l) { return l.moneyAtTruck; }),
                   false, true}};

  LevelChart time = base;
  time.title = "Time per level";
  time.subtitle = subtitle;
  time.yLabel = "game seconds of a play";
  time.series = {{"mean seconds", "#5b7fa6", values([](const LevelStats& l) { return l.seconds; }), true}};

  // Stops at the first file reported as failed, leaving the earlier ones in place.
  return WriteText(fs::path(dir) / "stars.svg", ChartSvg(stars), error) &&
         WriteText(fs::path(dir) / "failures.svg", ChartSvg(failures), error) &&
         WriteText(fs::path(dir) / "money.svg", ChartSvg(money), error) &&
         WriteText(fs::path(dir) / "time.svg", ChartSvg(time), error);
}

}  // namespace simulator
