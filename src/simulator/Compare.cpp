/*
 * Loads two run folders, pairs their levels by episode and level number, and sets B against A for
 * stars and failure rate. The comparison goes ahead only when both folders load without an error.
 * Each pair becomes two Difference values, whose margins decide whether the gap counts as noise.
 * One loop feeds the printed table, the CSV text and the chart series together, so they stay in
 * step. Files are written only at the end, and only when an output folder is given.
 */
#include "simulator/Compare.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "simulator/RunInfo.h"
#include "simulator/Svg.h"

namespace simulator {

namespace fs = std::filesystem;

namespace {

constexpr double kZ = 1.96;

bool Load(const std::string& dir, RunInfo& info, Summary& summary) {
  std::string error;
  if (!ReadRunInfo(dir, info, error)) {
    std::fprintf(stderr, "quobble-sim: %s\n", error.c_str());
    return false;
  }
  std::vector<std::string> errors;
  const auto runs = ReadCheckedRuns(dir, info, errors);
  for (const std::string& e : errors) std::fprintf(stderr, "quobble-sim: %s\n", e.c_str());
  // The errors are all printed before giving up, so one attempt shows everything reported about a
  // folder; a single one is enough to refuse it.
  if (!errors.empty()) return false;
  summary = Summarize(runs);
  return true;
}

// A failure rate's margin: the wider side of its interval.
double RateMargin(long long fails, long long plays) {
  const auto [low, high] = ShareInterval(fails, plays);
  const double rate = plays > 0 ? static_cast<double>(fails) / static_cast<double>(plays) : 0;
  // The interval need not be centred on the rate: for 3 fails in 20 plays, a rate of 0.15 in an
  // interval of 0.05 to 0.36 gives max(0.10, 0.21) = 0.21.
  return std::max(rate - low, high - rate);
}

std::string Label(const RunInfo& info, const std::string& dir) {
  return fmt::format("{} ({}, skill {}, ads {}, {} players)", dir, info.name, info.skill, info.ads, info.players);
}

std::string Mark(const Difference& d) { return d.beyondNoise() ? "beyond noise" : "within noise"; }

}  // namespace

bool Difference::beyondNoise() const {
  // The margins of two separate runs add as squares, and dividing by kZ turns the result back into
  // a standard error. Margins of 0.03 and 0.04 give a limit of 0.05, so a gap of 0.06 is beyond
  // noise and one of 0.04 is not.
  const double se = std::sqrt(aMargin * aMargin + bMargin * bMargin) / kZ;
  // With both margins at zero there is no spread to measure against, so any gap at all counts.
  return se > 0 ? std::fabs(difference()) > kZ * se : difference() != 0;
}

Difference StarsDifference(const LevelStats& a, const LevelStats& b) {
  return {a.stars, b.stars, a.starsMargin, b.starsMargin};
}

Difference FailureDifference(const LevelStats& a, const LevelStats& b) {
  return {a.failureRate(), b.failureRate(), RateMargin(a.fails, a.plays), RateMargin(b.fails, b.plays)};
}

int Compare(const std::string& a, const std::string& b, const std::string& out) {
  RunInfo infoA, infoB;
  Summary sa, sb;
  if (!Load(a, infoA, sa) || !Load(b, infoB, sb)) return 1;
  // Holds the union of both runs' levels, sorted by episode and then level, with a null pointer
  // for a run that lacks one. The pointers reach into sa and sb, whose level lists must not change
  // until the loop is done.
  std::map<std::pair<int, int>, std::pair<const LevelStats*, const LevelStats*>> levels;
  for (const LevelStats& l : sa.levels) levels[{l.episode, l.level}].first = &l;
  for (const LevelStats& l : sb.levels) levels[{l.episode, l.level}].second = &l;

  std::string csv =
      "episode,level,a_plays,a_mean_stars,a_margin,b_plays,b_mean_stars,b_margin,stars_difference,stars_beyond_noise,"
      "a_failure_rate,a_failure_margin,b_failure_rate,b_failure_margin,failure_difference,failure_beyond_noise\n";
  std::printf("A: %s\nB: %s\n\n", Label(infoA, a).c_str(), Label(infoB, b).c_str());
  std::printf("%-8s %-6s %-16s %-16s %-24s %-14s %-14s %s\n", "episode", "level", "A stars", "B stars", "B - A",
              "A failed", "B failed", "B - A");
  LevelChart chart;
  chart.title = "Stars per level, A against B";
  chart.subtitle = fmt::format("A: {} · B: {}", Label(infoA, a), Label(infoB, b));
  chart.yLabel = "mean stars of a play";
  chart.yMax = 3;
  Series sA{"A: " + fs::path(a).lexically_normal().string(), "#2f6fb0", {}, false};
  Series sB{"B: " + fs::path(b).lexically_normal().string(), "#f2a93b", {}, false};
  Series beyond{"difference beyond noise", "#d0483c", {}, false, true};
  for (const auto& [key, pair] : levels) {
    chart.episodeOf.push_back(fmt::format("episode {}", key.first));
    chart.levelOf.push_back(key.second);
    const LevelStats none;
    const LevelStats& la = pair.first ? *pair.first : none;
    const LevelStats& lb = pair.second ? *pair.second : none;
    const Difference stars = StarsDifference(la, lb), fails = FailureDifference(la, lb);
    // A level found in only one run borrows default stats for the other side; this flag keeps it
    // from being marked as a real difference.
    const bool both = pair.first && pair.second;
    // Each series gets one value per level, NAN where it has none, so its positions keep matching
    // episodeOf and levelOf.
    sA.values.push_back(pair.first ? la.stars : NAN);
    sB.values.push_back(pair.second ? lb.stars : NAN);
    beyond.values.push_back(both && stars.beyondNoise() ? lb.stars : NAN);
    csv += fmt::format("{},{},{},{:.3f},{:.3f},{},{:.3f},{:.3f},{:.3f},{},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{}\n",
                       key.first, key.second, la.plays, la.stars, la.starsMargin, lb.plays, lb.stars, lb.starsMargin,
                       stars.difference(), both && stars.beyondNoise() ? 1 : 0, la.failureRate(), fails.aMargin,
                       lb.failureRate(), fails.bMargin, fails.difference(), both && fails.beyondNoise() ? 1 : 0);
    // "±" takes two bytes and one column: its fields are a byte wider.
    std::printf("%-8d %-6d %-17s %-17s %-24s %-14s %-14s %s\n", key.first, key.second,
                fmt::format("{:.2f} ± {:.2f}", la.stars, la.starsMargin).c_str(),
                fmt::format("{:.2f} ± {:.2f}", lb.stars, lb.starsMargin).c_str(),
                both ? fmt::format("{:+.2f} {}", stars.difference(), Mark(stars)).c_str() : "-",
                fmt::format("{:.0f}%", 100 * la.failureRate()).c_str(),
                fmt::format("{:.0f}%", 100 * lb.failureRate()).c_str(),
                both ? fmt::format("{:+.0f} pts {}", 100 * fails.difference(), Mark(fails)).c_str() : "-");
  }
  const Difference all{sa.meanStars, sb.meanStars, sa.meanStarsMargin, sb.meanStarsMargin};
  // The overall failure margins are worked out here from total fails and plays, whereas the star
  // margins come ready from the summaries.
  const Difference allFails{sa.failureRate, sb.failureRate, RateMargin(sa.fails, sa.plays), RateMargin(sb.fails, sb.plays)};
  std::printf("\nin all: A %.2f ± %.2f stars, B %.2f ± %.2f stars (over players): %+.2f, %s; "
              "failed A %.1f%%, B %.1f%%: %+.1f pts, %s\n",
              sa.meanStars, sa.meanStarsMargin, sb.meanStars, sb.meanStarsMargin, all.difference(), Mark(all).c_str(),
              100 * sa.failureRate, 100 * sb.failureRate, 100 * allFails.difference(), Mark(allFails).c_str());
  std::printf("star shares 0/1/2/3: A %.0f/%.0f/%.0f/%.0f %%, B %.0f/%.0f/%.0f/%.0f %%\n", 100 * sa.starShare(0),
              100 * sa.starShare(1), 100 * sa.starShare(2), 100 * sa.starShare(3), 100 * sb.starShare(0),
              100 * sb.starShare(1), 100 * sb.starShare(2), 100 * sb.starShare(3));
  if (out.empty()) return 0;
  std::error_code ec;
  // The error code is not looked at here: if the folder is missing, the SVG stream fails to open
  // and the flush below reports it.
  fs::create_directories(out, ec);
  chart.series = {sA, sB, beyond};
  std::ofstream(fs::path(out) / "compare.csv", std::ios::binary) << csv;
  std::ofstream svg(fs::path(out) / "compare-stars.svg", std::ios::binary);
  svg << ChartSvg(chart);
  if (!svg.flush()) {
    std::fprintf(stderr, "quobble-sim: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace simulator
