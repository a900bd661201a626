// quobble-sim: the balance simulator. Plays a configuration file through the real game, headless,
// with the player bot, for many players at once, and writes what happened level by level.
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "simulator/Play.h"
#include "simulator/Pool.h"
#include "simulator/Report.h"
#include "simulator/Svg.h"
#include "simulator/Sweep.h"

namespace {

namespace fs = std::filesystem;
using namespace simulator;

// Printed as it stands by --help. The defaults named here are set in Options and Jobs, so a
// changed default has to be changed in both places.
constexpr const char* kHelp = R"(usage: quobble-sim [run] --config FILE --out DIR [--players N] [--skill S] [--seed N]
                  [--episodes N] [--jobs N] [--draw] [--screen WxH] [--keep-data] [--game PATH] [--quiet]
       quobble-sim sweep --config FILE --vary PATH=FROM:TO:STEP [--vary ...] --out DIR [--jobs-file FILE] [...]
       quobble-sim play --config FILE --csv FILE [--skill S] [--seed N] [--episodes N] [--draw] [--game PATH]
       quobble-sim summarize DIR

Plays a configuration file headless through the real game with the player bot, one process per
player over the machine's cores, each in a temporary data folder of its own.

  run        (the default) N players; DIR/runs/player-NNN.csv holds one row per level played, and
             DIR/report/ the summary levels.csv and the plots stars.svg, failures.svg, money.svg, time.svg
  sweep      every point of one or two varied values, each played by the same players with the same
             seeds; DIR/summary.csv and the heat maps stars-heatmap.svg and failures-heatmap.svg.
             With --jobs-file FILE it only writes the points and FILE, one shell command per job (run
             them anywhere, e.g. with GNU parallel), then `quobble-sim summarize DIR`
  play       one player into one CSV (what a sweep's job runs)
  summarize  the report of a run folder or the summary of a sweep folder from the CSVs already there

  --config FILE   the configuration played (the packaged one: resources/Configs/config.json)
  --players N     how many players (default 10); player i plays with seed SEED+i
  --skill S       careful, sloppy, or a number from 0 to 1 (from 0.5 up the careful player, below the
                  sloppy one)
  --seed N        the first player's seed (default 1)
  --episodes N    play the first N episodes (default: all)
  --jobs N        processes at once (default: every core)
  --draw          draw every frame as a window would (the comparison run; slower)
  --keep-data     keep each player's data folder under DIR/data/
  --vary P=A:B:S  a sweep's value: from A to B in steps of S, or P=A,B,C
  --screen WxH    the simulated screen (the game's default: 1080x1920)
  --game PATH     the game executable (default: quobble beside quobble-sim)
  --quiet         no progress line (there is none when stderr is not a terminal)
)";

// The optional members tell "not given" from a value, so that a flag is passed on only when the
// user gave it. jobs = 0 means that Jobs picks the number from the machine.
struct Options {
  std::string command = "run";
  std::string config, out, csv, jobsFile, game;
  std::optional<std::string> screen;
  std::string skill = "careful";
  int players = 10;
  unsigned long long seed = 1;
  std::optional<int> episodes;
  int jobs = 0;
  bool draw = false, keepData = false, quiet = false;
  std::vector<Vary> vary;
};

// Accepts only text that is a decimal number as a whole, so "10x" and "" fail. strtoll clamps a
// number too large for it, so callers that narrow to int also test an upper limit first.
bool ParseCount(const std::string& text, long long minimum, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end == text.c_str() + text.size() && out >= minimum;
}

// Fills `o` from the arguments and returns an error message, or an empty string when they can be
// used. Requirements that depend on the command are checked at the end, since flags come in any
// order.
std::string Parse(int argc, char** argv, Options& o) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::size_t i = 0;
  // The command may be left out: a first argument starting with "--" is already a flag, and the
  // default "run" stays.
  if (!args.empty() && args[0].rfind("--", 0) != 0) {
    o.command = args[0];
    i = 1;
    if (o.command != "run" && o.command != "sweep" && o.command != "play" && o.command != "summarize")
      return "unknown command " + o.command;
    // Returns before the flag loop and the final checks, because summarizing needs neither a
    // configuration nor --out; the folder takes the place of `out`.
    if (o.command == "summarize") {
      if (args.size() != 2) return "summarize takes the folder";
      o.out = args[1];
      return {};
    }
  }
  for (; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the next argument as the flag's value and moves `i` past it. An argument starting with
    // "--" is not taken, so "--out --draw" reports a missing value instead of writing to a folder
    // called "--draw".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (flag == "--help" || flag == "-h") {
      o.command = "help";
      return {};
    } else if (flag == "--draw") {
      o.draw = true;
    } else if (flag == "--keep-data") {
      o.keepData = true;
    } else if (flag == "--quiet") {
      o.quiet = true;
    } else if (!value(v)) {
      // The condition above has already consumed the value when it succeeds, so switches without a
      // value must be tested before it and flags with one after it.
      return flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unexpected " + flag;
    } else if (flag == "--config") {
      o.config = v;
    } else if (flag == "--out") {
      o.out = v;
    } else if (flag == "--csv") {
      o.csv = v;
    } else if (flag == "--jobs-file") {
      o.jobsFile = v;
    } else if (flag == "--game") {
      o.game = v;
    } else if (flag == "--screen") {
      o.screen = v;
    } else if (flag == "--skill") {
      // Checked while parsing, so a bad skill stops the program before any folder is cleared or
      // any player starts.
      if (std::string e = CheckSkill(v); !e.empty()) return e;
      o.skill = v;
    } else if (flag == "--players") {
      // The upper limit keeps the cast to int below from losing digits.
      if (!ParseCount(v, 1, n) || n > 100000) return "--players takes a count from 1";
      o.players = static_cast<int>(n);
    } else if (flag == "--seed") {
      if (!ParseCount(v, 0, n)) return "--seed takes a whole number from 0";
      o.seed = static_cast<unsigned long long>(n);
    } else if (flag == "--episodes") {
      if (!ParseCount(v, 1, n) || n > 10000) return "--episodes takes a count from 1";
      o.episodes = static_cast<int>(n);
    } else if (flag == "--jobs") {
      if (!ParseCount(v, 1, n) || n > 4096) return "--jobs takes a count from 1";
      o.jobs = static_cast<int>(n);
    } else if (flag == "--vary") {
      Vary vary;
      if (std::string e = ParseVary(v, vary); !e.empty()) return e;
      o.vary.push_back(vary);
    } else {
      return "unknown option " + flag;
    }
  }
  if (o.command != "help" && o.config.empty()) return "--config FILE is needed";
  if (o.command == "play" && o.csv.empty()) return "play needs --csv FILE";
  if ((o.command == "run" || o.command == "sweep") && o.out.empty()) return "--out DIR is needed";
  // The first --vary becomes the heat map's x axis and the second its y axis, so there is no place
  // for a third.
  if (o.command == "sweep" && (o.vary.empty() || o.vary.size() > 2)) return "sweep takes one or two --vary";
  return {};
}

// An empty optional means the file could not be opened, which callers can tell from a file that is
// merely empty.
std::optional<std::string> ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the file's contents. The folder must exist already: a failed open leaves the stream in
// a failed state, the write then does nothing, and the result is false.
bool WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Quoted for a POSIX shell.
std::string Quoted(const std::string& text) {
  // Inside single quotes the shell interprets nothing, but a single quote cannot appear there.
  // Each one closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Falls back to the path as given when the current folder cannot be determined.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// Players are numbered from 1 and padded to three digits, so player 7 writes player-007.csv.
// ReadRuns later finds these files by their extension, not by this name.
std::string PlayerCsv(const fs::path& runs, int player) { return (runs / fmt::format("player-{:03}.csv", player)).string(); }

// The players of one configuration file, each with its own seed, into `runs`.
std::vector<PlayOptions> Players(const Options& o, const std::string& config, int levels, const fs::path& runs,
                                 const fs::path& data) {
  std::vector<PlayOptions> plays;
  for (int p = 0; p < o.players; ++p) {
    PlayOptions play;
    play.game = o.game;
    play.config = config;
    play.skill = o.skill;
    // Seeds count from 0 while file names count from 1: with --seed 5, player-001.csv is played
    // with seed 5 and player-003.csv with seed 7.
    play.seed = o.seed + static_cast<unsigned long long>(p);
    play.episodes = o.episodes;
    play.levels = levels;
    play.csv = PlayerCsv(runs, p + 1);
    play.draw = o.draw;
    play.screen = o.screen;
    // Left unset without --keep-data, so the play is not asked to keep a folder.
    if (o.keepData) play.keepData = (data / fmt::format("player-{:03}", p + 1)).string();
    plays.push_back(play);
  }
  return plays;
}

// hardware_concurrency may return 0 when the number of cores is unknown; one job is used then.
int Jobs(const Options& o) {
  if (o.jobs > 0) return o.jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// Descriptor 2 is stderr. When it is redirected to a file or a pipe, no progress is shown.
bool Progress(const Options& o) { return !o.quiet && ::isatty(2); }

// One list of rows per CSV in the folder. Success is told by `error` staying empty, so callers
// pass in an empty string and test it afterwards. A folder that is missing or cannot be listed
// ends in the same "no CSV" message as an empty one.
std::vector<std::vector<LevelRow>> ReadRuns(const fs::path& runs, std::string& error) {
  std::vector<std::vector<LevelRow>> all;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(runs, ec))
    if (entry.path().extension() == ".csv") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the runs come in the same order each time.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::vector<LevelRow> rows;
    // One unreadable file drops the whole result, so a summary is never made from only some of the
    // files found.
    if (!ReadRun(file.string(), rows, error)) return {};
    all.push_back(std::move(rows));
  }
  if (files.empty()) error = "no CSV in " + runs.string();
  return all;
}

// Returns the exit code 1, so that callers can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "quobble-sim: %s\n", message.c_str());
  return 1;
}

// --- run --------------------------------------------------------------------------------------------

struct RunInfo {
  std::string name, skill;
};

// Keeps the two facts that the report's titles need beside the runs, so a later summarize can show
// them without the configuration or the flags.
bool WriteRunInfo(const fs::path& out, const RunInfo& info) {
  return WriteText(out / "run.json", nlohmann::json{{"config", info.name}, {"skill", info.skill}}.dump(2) + "\n");
}

// Without a usable run.json the folder's name and "?" stand in, so a folder holding only CSVs can
// still be reported.
RunInfo ReadRunInfo(const fs::path& out) {
  RunInfo info{out.filename().string(), "?"};
  if (auto text = ReadText((out / "run.json").string())) {
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_object()) {
      info.name = json.value("config", info.name);
      info.skill = json.value("skill", info.skill);
    }
  }
  return info;
}

// Works from the files on disk alone, which is why Run and the summarize command can share it.
// `out` must hold the CSVs in "runs"; the result goes to "report".
int Report(const fs::path& out) {
  std::string error;
  const auto runs = ReadRuns(out / "runs", error);
  if (!error.empty()) return Fail(error);
  const RunInfo info = ReadRunInfo(out);
  const Summary summary = Summarize(runs);
  if (!WriteReport((out / "report").string(), summary, info.name, info.skill, error)) return Fail(error);
  std::printf("%d players, %lld levels played: mean %.2f stars, %.1f%% failed, %.0f money at the end; report in %s\n",
              summary.runs, summary.plays, summary.meanStars, summary.failureRate * 100, summary.meanFinalMoney,
              (out / "report").string().c_str());
  return 0;
}

// Plays all players of one configuration, then builds the report from the CSVs they wrote. `text`
// is the content of the file at o.config, already read by main.
int Run(const Options& o, const std::string& text) {
  const fs::path out = o.out;
  std::error_code ec;
  // ReadRuns takes every CSV in the folder, so files left by an earlier run with more players
  // would be counted in the new report.
  fs::remove_all(out / "runs", ec);
  fs::create_directories(out / "runs", ec);
  if (ec) return Fail("cannot make " + (out / "runs").string());
  // Without --episodes the 0 asks LevelCount for all episodes.
  const int levels = LevelCount(text, o.episodes.value_or(0));
  const auto plays = Players(o, Absolute(o.config), levels, out / "runs", out / "data");
  // Widened before multiplying, since levels times players may exceed an int.
  const PoolResult result = RunPlays(plays, Jobs(o), static_cast<long long>(levels) * o.players, Progress(o));
  for (const std::string& e : result.errors) std::fprintf(stderr, "quobble-sim: %s\n", e.c_str());
  std::printf("%lld levels in %.1f s (%.0f levels a minute)\n", result.levels, result.seconds,
              result.seconds > 0 ? static_cast<double>(result.levels) * 60 / result.seconds : 0.0);
  // Must come before Report, which reads this file for its titles.
  WriteRunInfo(out, {ConfigName(text, o.config), o.skill});
  const int reported = Report(out);
  // The report is still made when some plays failed, but the exit code tells a calling script
  // about them.
  return result.failed > 0 ? 1 : reported;
}

// --- sweep ------------------------------------------------------------------------------------------

std::string ValueText(double v) { return fmt::format("{:g}", v); }

// Rebuilds the table and both heat maps from sweep.json and the points' CSVs, without playing
// anything. That lets it serve a sweep played here as well as one whose jobs were run elsewhere.
int SummarizeSweep(const fs::path& out) {
  const auto text = ReadText((out / "sweep.json").string());
  // A missing file becomes a null value and a malformed one a discarded value; neither is an
  // object, so the one check below covers both.
  const auto sweep = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!sweep.is_object() || !sweep.contains("points") || !sweep.contains("vary"))
    return Fail("no sweep description in " + (out / "sweep.json").string());
  const auto& vary = sweep["vary"];
  // A sweep of one value is treated as a grid with a single row.
  const std::size_t xs = vary[0]["values"].size(), ys = vary.size() > 1 ? vary[1]["values"].size() : 1;
  HeatMap stars, failures;
  stars.xLabel = failures.xLabel = vary[0]["path"].get<std::string>();
  if (vary.size() > 1) stars.yLabel = failures.yLabel = vary[1]["path"].get<std::string>();
  for (const auto& v : vary[0]["values"]) stars.xValues.push_back(ValueText(v.get<double>()));
  if (vary.size() > 1)
    for (const auto& v : vary[1]["values"]) stars.yValues.push_back(ValueText(v.get<double>()));
  // Each cell starts as NaN, so one that no point fills cannot be mistaken for a real result of 0.
  stars.cells.assign(ys, std::vector<double>(xs, NAN));
  failures.cells = stars.cells;
  std::string csv = "point";
  for (const auto& v : vary) csv += "," + v["path"].get<std::string>();
  csv += ",players,levels_played,mean_stars,failure_rate,mean_final_money\n";
  for (const auto& point : sweep["points"]) {
    std::string error;
    // One point without readable runs ends the whole summary, before any of its files is written.
    const auto runs = ReadRuns(out / point["dir"].get<std::string>() / "runs", error);
    if (!error.empty()) return Fail(error);
    const Summary summary = Summarize(runs);
    const std::size_t x = point["x"].get<std::size_t>(), y = point.value("y", std::size_t{0});
    stars.cells[y][x] = summary.meanStars;
    // The picture shows percent while the CSV keeps the fraction: a rate of 0.125 is 12.5 here and
    // 0.125 in summary.csv.
    failures.cells[y][x] = summary.failureRate * 100;
    csv += point["dir"].get<std::string>();
    // The values were stored in the order of the --vary flags, which is also the order of the
    // header's path columns.
    for (const auto& v : point["values"]) csv += "," + ValueText(v.get<double>());
    csv += fmt::format(",{},{},{:.3f},{:.3f},{:.2f}\n", summary.runs, summary.plays, summary.meanStars,
                       summary.failureRate, summary.meanFinalMoney);
  }
  const std::string subtitle = fmt::format("{} · skill {} · {} players a point", sweep.value("config", std::string()),
                                           sweep.value("skill", std::string()), sweep.value("players", 0));
  stars.title = "Mean stars per point";
  failures.title = "Failure rate per point";
  stars.subtitle = failures.subtitle = subtitle;
  // The tick texts were collected for the stars map only; both maps have the same axes.
  failures.xValues = stars.xValues;
  failures.yValues = stars.yValues;
  stars.valueLabel = "mean stars of a play";
  failures.valueLabel = "plays lost (%)";
  // Set because the default is true, and here a high value means more lost plays.
  failures.higherIsBetter = false;
  if (!WriteText(out / "summary.csv", csv) || !WriteText(out / "stars-heatmap.svg", HeatMapSvg(stars)) ||
      !WriteText(out / "failures-heatmap.svg", HeatMapSvg(failures)))
    return Fail("cannot write the summary in " + out.string());
  std::fputs(csv.c_str(), stdout);
  return 0;
}

// Writes one folder with its own configuration for each combination of values and describes them
// in sweep.json. Then it either plays everything through one pool and summarizes, or with
// --jobs-file writes the commands and stops.
int Sweep(const Options& o, const std::string& text) {
  const fs::path out = o.out;
  std::error_code ec;
  // Clears the points of an earlier sweep, whose CSVs could otherwise be read as results of the
  // new points with the same numbers.
  fs::remove_all(out / "points", ec);
  fs::create_directories(out / "points", ec);
  nlohmann::json description{{"config", ConfigName(text, o.config)}, {"skill", o.skill}, {"players", o.players}};
  for (const Vary& v : o.vary) description["vary"].push_back({{"path", v.path}, {"values", v.values}});
  const std::size_t ys = o.vary.size() > 1 ? o.vary[1].values.size() : 1;
  const int levels = LevelCount(text, o.episodes.value_or(0));
  std::vector<PlayOptions> plays;
  std::string jobs;
  int index = 0;
  // The x value changes fastest. With three x values and two y values, index 4 is x = 1, y = 1 and
  // lives in points/004.
  for (std::size_t y = 0; y < ys; ++y) {
    for (std::size_t x = 0; x < o.vary[0].values.size(); ++x, ++index) {
      std::vector<std::pair<std::string, double>> values{{o.vary[0].path, o.vary[0].values[x]}};
      if (o.vary.size() > 1) values.emplace_back(o.vary[1].path, o.vary[1].values[y]);
      std::string config, error;
      // Nothing is played until this loop has finished, so a path that does not fit the
      // configuration ends the sweep before the first game starts.
      if (!WithValues(text, values, config, error)) return Fail(error);
      const std::string dir = fmt::format("points/{:03}", index);
      fs::create_directories(out / dir / "runs", ec);
      // Absolute, because a job's command may be started from another working folder.
      const std::string file = Absolute((out / dir / "config.json").string());
      if (!WriteText(file, config)) return Fail("cannot write " + file);
      // x and y are positions in the value lists, used later as cell indices; the values
      // themselves go into the list for the CSV.
      nlohmann::json point{{"dir", dir}, {"x", x}, {"y", y}, {"values", nlohmann::json::array()}};
      for (const auto& [path, value] : values) point["values"].push_back(value);
      description["points"].push_back(point);
      // Each point gets the same seeds, starting at o.seed, so player 1 of one point is comparable
      // with player 1 of another.
      for (PlayOptions& play : Players(o, file, levels, out / dir / "runs", out / dir / "data")) {
        play.csv = Absolute(play.csv);
        // Each command is one line that plays one player. Paths are quoted because they may
        // contain spaces or characters that the shell would interpret.
        std::string line = Quoted(Absolute(Beside("quobble-sim"))) + " play --config " + Quoted(play.config) +
                           " --csv " + Quoted(play.csv) + " --skill " + Quoted(play.skill) +
                           " --seed " + std::to_string(play.seed) + " --game " + Quoted(Absolute(play.game));
        // Added only when given, so that otherwise the play command's own default applies.
        if (play.episodes) line += " --episodes " + std::to_string(*play.episodes);
        if (play.draw) line += " --draw";
        if (play.screen) line += " --screen " + Quoted(*play.screen);
        jobs += line + "\n";
        plays.push_back(std::move(play));
      }
    }
  }
  // Written before any play, since both SummarizeSweep below and a later summarize command start
  // from this file.
  if (!WriteText(out / "sweep.json", description.dump(2) + "\n")) return Fail("cannot write the sweep description");
  if (!o.jobsFile.empty()) {
    if (!WriteText(o.jobsFile, jobs)) return Fail("cannot write " + o.jobsFile);
    std::printf("%zu jobs in %s; when they have run: quobble-sim summarize %s\n", plays.size(), o.jobsFile.c_str(),
                out.string().c_str());
    return 0;
  }
  // All points share one pool, so the cores stay busy across point boundaries. The expected total
  // is levels times plays: 20 levels, 9 points and 10 players make 1800.
  const PoolResult result = RunPlays(plays, Jobs(o), static_cast<long long>(levels) * static_cast<long long>(plays.size()),
                                     Progress(o));
  for (const std::string& e : result.errors) std::fprintf(stderr, "quobble-sim: %s\n", e.c_str());
  const int summarized = SummarizeSweep(out);
  // As in Run, failed plays make the exit code 1 even when the summary could be written.
  return result.failed > 0 ? 1 : summarized;
}

}  // namespace

// Exit codes: 2 for arguments that cannot be used, 1 for a failure while working, 0 for success.
int main(int argc, char** argv) {
  Options o;
  if (std::string error = Parse(argc, argv, o); !error.empty()) {
    std::fprintf(stderr, "quobble-sim: %s\n(quobble-sim --help lists the commands and flags)\n", error.c_str());
    return 2;
  }
  if (o.command == "help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (o.command == "summarize") {
    // Only a sweep writes sweep.json, so its presence decides which kind of folder this is.
    return fs::exists(fs::path(o.out) / "sweep.json") ? SummarizeSweep(o.out) : Report(o.out);
  }
  // Filled in after help and summarize have returned, as neither starts the game.
  if (o.game.empty()) o.game = Beside("quobble");
  const std::optional<std::string> text = ReadText(o.config);
  if (!text) return Fail("cannot read " + o.config);
  if (o.command == "play") {
    PlayOptions play;
    play.game = o.game;
    play.config = Absolute(o.config);
    play.skill = o.skill;
    play.seed = o.seed;
    play.episodes = o.episodes;
    // The same count as Run uses, so a play started as a separate job expects as many levels as
    // one started by the pool.
    play.levels = LevelCount(*text, o.episodes.value_or(0));
    play.csv = o.csv;
    play.draw = o.draw;
    play.screen = o.screen;
    std::string error;
    if (PlayOne(play, error) != 0) return Fail(o.csv + ": " + error);
    return 0;
  }
  if (o.command == "sweep") return Sweep(o, *text);
  return Run(o, *text);
}
