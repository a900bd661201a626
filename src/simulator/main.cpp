// quobble-sim: the balance simulator. Plays a configuration file through the real game, headless,
// with the player bot, for many players at once, and writes what happened level by level.
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/ConfigReview.h"
#include "platform/app/BuildCommit.h"
#include "platform/resources/Resources.h"
#include "simulator/Analytics.h"
#include "simulator/Compare.h"
#include "simulator/Csv.h"
#include "simulator/Files.h"
#include "simulator/Play.h"
#include "simulator/Pool.h"
#include "simulator/Report.h"
#include "simulator/Svg.h"
#include "simulator/RunInfo.h"
#include "simulator/Sweep.h"
#include "wiring/GameLaunch.h"

namespace {

namespace fs = std::filesystem;
using namespace simulator;

// The defaults told here are set elsewhere and must be changed together with it: players, seed,
// skill and ads in Options, and the game's path in main.
constexpr const char* kHelp = R"(usage: quobble-sim [run] --config FILE --out DIR [--players N] [--skill S] [--ads A] [--seed N]
                  [--episodes N] [--jobs N] [--draw] [--screen WxH] [--keep-data] [--game PATH] [--quiet]
       quobble-sim sweep --config FILE --vary PATH=FROM:TO:STEP [--vary ...] --out DIR
                  [--jobs-file FILE [--players-per-job N]] [...]
       quobble-sim play --config FILE --csv FILE [--skill S] [--ads A] [--seed N] [--episodes N] [--draw] [--game PATH]
       quobble-sim play --config FILE --out DIR --players N --only A-B [...]
       quobble-sim summarize DIR
       quobble-sim compare A B [--out DIR]
       quobble-sim analytics --config FILE --out DIR ANALYTICS.jsonl...

Plays a configuration file headless through the real game with the player bot, one process per
player over the machine's cores, each in a temporary data folder of its own.

  run        (the default) N players; DIR/runs/player-NNN.csv holds one row per level played, and
             DIR/report/ the summary levels.csv and the plots stars.svg, failures.svg, money.svg, time.svg
  sweep      every point of one or two varied values, each played by the same players with the same
             seeds; DIR/summary.csv and the heat maps stars-heatmap.svg and failures-heatmap.svg.
             With --jobs-file FILE it only writes the points and FILE, one shell command per job (run
             them anywhere, e.g. with GNU parallel), then `quobble-sim summarize DIR`
  play       one player into one CSV, or players A to B of a run folder (what a sweep's job runs)
  summarize  the report of a run folder or the summary of a sweep folder from the CSVs already there;
             refuses a folder whose players' CSVs are missing, cut off or of another run
  compare    two run folders (a run's, or a sweep's points/NNN) side by side, level by level: the mean
             stars and failure rates with their 95 % intervals, the differences, and whether each
             difference is beyond the noise; with --out DIR also compare.csv and compare-stars.svg
  analytics  the game's analytics.jsonl files (one per player or concatenated) read into a run folder
             of the same rows, per player, with a report and report/funnel.csv (players who reached
             each level, retries, where they stopped); --config names the configuration played

The configuration (and every point of a sweep) is checked as the game checks it before anything is
played: an error stops the run (exit 1) naming the JSON path; warnings are printed. A player whose
game failed, or played another configuration than the one given, is an error of the run (exit 1).

  --config FILE   the configuration played (the packaged one: resources/Configs/config.json)
  --players N     how many players (default 10); player i plays with seed SEED+i
  --skill S       careful, sloppy, or a number from 0 to 1: the careful player at that skill
  --ads A         watch (the player watches the videos it is offered; the default), never (it never
                  watches one) or noload (no ad ever loads)
  --seed N        the first player's seed (default 1)
  --episodes N    play the first N episodes (default: all)
  --jobs N        processes at once (default: the processors this process may use)
  --draw          draw every frame as a window would (the comparison run; slower)
  --keep-data     keep each player's data folder under DIR/data/
  --vary P=A:B:S  a sweep's value: from A to B in steps of S, or P=A,B,C. P is a field of the
                  configuration (episodeConfigs[0].orderDuration; episodeConfigs[*].orderDuration for
                  every episode; truck.dearPriceFactor, a [min, max] pair that one number sets at both
                  ends), skill (careful, sloppy or numbers) or ads (watch, never, noload)
  --players-per-job N  players per line of the jobs file (default 1)
  --only A-B      play: players A to B (from 1) of the --players N of DIR
  --screen WxH    the simulated screen (the game's default: 1080x1920)
  --game PATH     the game executable (default: quobble beside quobble-sim)
  --quiet         no progress line (there is none when stderr is not a terminal)
)";

// Filled by Parse and then read by whichever command runs. Fields a command has no use for are
// simply left unread.
struct Options {
  std::string command = "run";
  // `out` also holds the folder given to summarize. An empty string means the option was not
  // given.
  std::string config, out, csv, jobsFile, game;
  std::optional<std::string> screen;
  std::string skill = "careful", ads = "watch";
  int players = 10, playersPerJob = 1;
  // Zero means that --only was not given, as players count from 1.
  int onlyFrom = 0, onlyTo = 0;  // play --only A-B
  unsigned long long seed = 1;
  // Empty means all episodes; it is passed to LevelCount as 0.
  std::optional<int> episodes;
  // Zero leaves the number of processes to DefaultJobs.
  int jobs = 0;
  bool draw = false, keepData = false, quiet = false;
  std::vector<Vary> vary;
  // For analytics these are the event files to read.
  std::vector<std::string> folders;  // compare A B
};

// The whole text must be a decimal number: "10x" and empty text fail because the parse stops
// before the end or has nothing to read. `out` is written even on failure.
bool ParseCount(const std::string& text, long long minimum, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end == text.c_str() + text.size() && out >= minimum;
}

// Splits at the first dash; "3-3" is a single player. Whether the range fits --players is checked
// at the end of Parse, since that option may come later on the command line.
std::string ParseRange(const std::string& text, Options& o) {
  const std::size_t dash = text.find('-');
  long long from = 0, to = 0;
  if (dash == std::string::npos || !ParseCount(text.substr(0, dash), 1, from) ||
      !ParseCount(text.substr(dash + 1), 1, to) || to < from)
    return "--only takes A-B, players from 1, e.g. 1-10";
  o.onlyFrom = static_cast<int>(from);
  o.onlyTo = static_cast<int>(to);
  return {};
}

// Returns the error message, or empty. The command word is read first, then the options in any
// order, and only then the rules that join several options, so their order on the command line
// does not matter.
std::string Parse(int argc, char** argv, Options& o) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::size_t i = 0;
  // A first argument that starts with "--" is an option already, and the command stays "run".
  if (!args.empty() && args[0].rfind("--", 0) != 0) {
    o.command = args[0];
    i = 1;
    if (o.command != "run" && o.command != "sweep" && o.command != "play" && o.command != "summarize" &&
        o.command != "compare" && o.command != "analytics")
      return "unknown command " + o.command;
    // Takes exactly one folder and no options, so it returns before the loop and the checks for a
    // configuration.
    if (o.command == "summarize") {
      if (args.size() != 2) return "summarize takes the folder";
      o.out = args[1];
      return {};
    }
    if (o.command == "compare") {
      // Takes the words up to the first option; `i` then stands at that option for the loop below.
      for (; i < args.size() && args[i].rfind("--", 0) != 0; ++i) o.folders.push_back(args[i]);
      if (o.folders.size() != 2) return "compare takes two run folders";
    }
  }
  for (; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Consumes the next argument by moving `i` on. A next argument that starts with "--" is
    // refused, so "--out --draw" reports a missing value instead of writing to a folder named
    // --draw.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    // Files may stand between options: the value of an option has already been consumed when the
    // loop comes here.
    if (o.command == "analytics" && flag.rfind("--", 0) != 0) {
      o.folders.push_back(flag);  // an analytics file
      continue;
    }
    // Returns at once, so help works without the options other commands need.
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
      // The options without a value are handled above; from here on each one needs `v`.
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
      if (std::string e = CheckSkill(v); !e.empty()) return e;
      o.skill = v;
    } else if (flag == "--ads") {
      if (!IsAdsBehaviour(v)) return "--ads takes watch, never or noload";
      o.ads = v;
    } else if (flag == "--players") {
      if (!ParseCount(v, 1, n) || n > 100000) return "--players takes a count from 1";
      o.players = static_cast<int>(n);
    } else if (flag == "--players-per-job") {
      if (!ParseCount(v, 1, n) || n > 100000) return "--players-per-job takes a count from 1";
      o.playersPerJob = static_cast<int>(n);
    } else if (flag == "--only") {
      if (std::string e = ParseRange(v, o); !e.empty()) return e;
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
      // The order counts: the first --vary becomes the heat map's x axis, the second its y axis.
      o.vary.push_back(vary);
    } else {
      return "unknown option " + flag;
    }
  }
  // Two finished run folders are compared, so no configuration is needed.
  if (o.command == "compare") return {};
  if (o.command == "analytics") {
    if (o.folders.empty()) return "analytics takes the analytics.jsonl files to read";
    if (o.config.empty() || o.out.empty()) return "analytics needs --config FILE (the configuration played) and --out DIR";
    return {};
  }
  if (o.command != "help" && o.config.empty()) return "--config FILE is needed";
  // The two tests are equal when both options are given or neither is, so this demands exactly one
  // of them.
  if (o.command == "play" && o.csv.empty() == o.out.empty()) return "play needs --csv FILE, or --out DIR with --only A-B";
  if (o.command == "play" && !o.out.empty() && o.onlyFrom == 0) return "play --out DIR needs --only A-B";
  // Without --only `onlyTo` is 0 and the test passes.
  if (o.onlyTo > o.players) return "--only goes beyond --players";
  if ((o.command == "run" || o.command == "sweep") && o.out.empty()) return "--out DIR is needed";
  if (o.command == "sweep" && (o.vary.empty() || o.vary.size() > 2)) return "sweep takes one or two --vary";
  // With one path twice, the second value would overwrite the first and one axis would mean
  // nothing.
  if (o.vary.size() == 2 && o.vary[0].path == o.vary[1].path) return "the two --vary name the same value";
  return {};
}

// Nothing means the file cannot be read, which differs from an empty file's empty text.
// Directories are ruled out first because on POSIX systems opening one as a stream can succeed.
std::optional<std::string> ReadText(const std::string& file) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Drops the reason for a failure, so callers word a message of their own.
bool WriteText(const fs::path& file, const std::string& text) {
  std::string error;
  return WriteWhole(file, text, error);
}

// Quoted for a POSIX shell.
std::string Quoted(const std::string& text) {
  // Within single quotes the shell expands nothing. A quote in the text closes the quoting, adds
  // an escaped quote and opens it again: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Makes job lines and run.json usable from another working directory. The path need not exist, and
// links are not resolved; if the working directory cannot be had, the path stays as given.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// Returns 1 so that a command can report and exit in one statement. CheckedRuns uses it only to
// print.
int Fail(const std::string& message) {
  std::fprintf(stderr, "quobble-sim: %s\n", message.c_str());
  return 1;
}

int Jobs(const Options& o) { return o.jobs > 0 ? o.jobs : DefaultJobs(); }

// Descriptor 2 is stderr; a progress line is for a terminal and would only fill a log file.
bool Progress(const Options& o) { return !o.quiet && ::isatty(2); }

// --- the configuration's check -----------------------------------------------------------------------

// The game's review of a configuration (without the test play): errors refuse it, warnings are said.
// `known` holds the warnings said already (a sweep's points repeat the base file's).
bool Reviewed(const std::string& text, const std::string& label, std::set<std::string>& known) {
  // The problems are all printed before the verdict, so one attempt shows everything to mend. Only
  // errors decide the result. A warning is remembered by its text without the label, so the same
  // one at another sweep point is not repeated.
  const Config::ConfigReview review = Config::ReviewConfiguration(text);
  for (const Config::ConfigProblem& p : review.errors)
    std::fprintf(stderr, "quobble-sim: %s: error: %s\n", label.c_str(), p.Describe().c_str());
  for (const Config::ConfigProblem& p : review.warnings)
    if (known.insert(p.Describe()).second)
      std::fprintf(stderr, "quobble-sim: %s: warning: %s\n", label.c_str(), p.Describe().c_str());
  if (!review.errors.empty())
    std::fprintf(stderr, "quobble-sim: %s: the game refuses this configuration; nothing was played\n", label.c_str());
  return review.errors.empty();
}

// By episode number, the foods locked at the episode's start (its bundle's foods less minUnlocked).
std::vector<std::pair<int, int>> FoodsToUnlock(const std::string& text) {
  std::vector<std::pair<int, int>> out;
  const Config::CheckedConfiguration checked = Config::ReadConfiguration(text);
  // An episode for which PackagedBundleFoodCount gives nothing gets no entry. The difference stops
  // at 0: 12 foods with 5 unlocked leave 7, and 4 foods with 6 leave 0. The lookup depends on the
  // resources root that main sets.
  for (const Config::EpisodeConfig& e : checked.record.episodeConfigs)
    if (auto foods = Config::PackagedBundleFoodCount(e.id())) out.emplace_back(e.no(), std::max(0, *foods - e.minUnlocked()));
  return out;
}

// --- players ------------------------------------------------------------------------------------------

RunInfo MakeRunInfo(const Options& o, const std::string& text, const std::string& configFile, const std::string& skill,
                    const std::string& ads) {
  // For a sweep's point `text` is that point's configuration, so name, version and digest are the
  // point's, while seed and player count are the sweep's. The game's version and commit stay empty
  // until ReadCheckedRuns fills them from the rows.
  RunInfo info;
  info.name = ConfigName(text, configFile);
  info.configFile = configFile;
  const Config::CheckedConfiguration checked = Config::ReadConfiguration(text);
  info.configVersion = checked.record.version.value_or("");
  info.configDigest = checked.record.digest;
  info.skill = skill;
  info.ads = ads;
  info.seed = o.seed;
  info.players = o.players;
  info.episodes = o.episodes;
  info.simulatorVersion = QUOBBLE_VERSION;
  info.simulatorCommit = std::string(platform::BuildCommit());
  return info;
}

// Players `from` to `to` (from 1) of a run folder, each with its own seed.
std::vector<PlayOptions> Players(const Options& o, const RunInfo& info, int levels, const fs::path& dir, int from,
                                 int to) {
  // Configuration, skill, ads, seed and player count come from `info`, but episodes, drawing and
  // screen come from the options. A job that plays part of a folder must therefore repeat those
  // flags, as the lines written by Sweep do.
  std::vector<PlayOptions> plays;
  for (int p = from; p <= to; ++p) {
    PlayOptions play;
    play.game = o.game;
    play.config = info.configFile;
    play.skill = info.skill;
    play.ads = info.ads;
    // With a first seed of 1, player 3 gets seed 3. A player has the same seed at each point of a
    // sweep, so points differ by the varied values and not by the draw of seeds.
    play.seed = info.seed + static_cast<unsigned long long>(p - 1);
    play.episodes = o.episodes;
    play.levels = levels;
    play.csv = (dir / "runs" / PlayerCsvName(p)).string();
    play.digest = info.configDigest;
    play.player = p;
    play.players = info.players;
    play.draw = o.draw;
    play.screen = o.screen;
    if (o.keepData) play.keepData = (dir / "data" / fmt::format("player-{:03}", p)).string();
    plays.push_back(play);
  }
  return plays;
}

// Plays everything, prints the errors and returns how many plays failed; the callers decide what a
// failure means. The product of levels and plays is the total handed over for progress, widened
// first so that it cannot overflow an int.
int RunAll(const Options& o, const std::vector<PlayOptions>& plays, int levels) {
  const PoolResult result =
      RunPlays(plays, Jobs(o), static_cast<long long>(levels) * static_cast<long long>(plays.size()), Progress(o));
  for (const std::string& e : result.errors) std::fprintf(stderr, "quobble-sim: %s\n", e.c_str());
  if (!o.quiet)
    std::printf("%lld levels in %.1f s (%.0f levels a minute)\n", result.levels, result.seconds,
                result.seconds > 0 ? static_cast<double>(result.levels) * 60 / result.seconds : 0.0);
  return result.failed;
}

// --- run ----------------------------------------------------------------------------------------------

// The run folder's players, checked; false with the errors said.
bool CheckedRuns(const fs::path& dir, RunInfo& info, std::vector<std::vector<LevelRow>>& runs) {
  // On success `info` also holds the game's version and commit found in the rows, which the
  // callers then save with WriteRunInfo.
  std::string error;
  if (!ReadRunInfo(dir, info, error)) {
    Fail(error);
    return false;
  }
  std::vector<std::string> errors;
  runs = ReadCheckedRuns(dir, info, errors);
  // Each problem is printed before the count, so one attempt names all the files concerned.
  for (const std::string& e : errors) Fail(e);
  if (!errors.empty()) Fail(fmt::format("{}: {} problem{} with the players' records; no report made", dir.string(),
                                        errors.size(), errors.size() == 1 ? "" : "s"));
  return errors.empty();
}

// Works from the folder alone, which is why Run, Analytics and summarize can share it. run.json is
// written again at the end because the check has added the game's version and commit.
int Report(const fs::path& out) {
  RunInfo info;
  std::vector<std::vector<LevelRow>> runs;
  if (!CheckedRuns(out, info, runs)) return 1;
  std::string error;
  const Summary summary = Summarize(runs);
  std::vector<std::pair<int, int>> foods;
  // A sweep's point has its own config.json; a plain run has none and falls back on the file named
  // in run.json. If neither can be read, `foods` stays empty and the report is still made.
  if (auto text = ReadText((out / "config.json").string())) foods = FoodsToUnlock(*text);
  else if (auto file = ReadText(info.configFile)) foods = FoodsToUnlock(*file);
  // The ads behaviour is named only when it differs from the default, watch.
  const std::string skill = info.ads == "watch" ? info.skill : info.skill + ", ads " + info.ads;
  // The chain stops at the first failure, so `error` holds that one's reason and run.json is
  // rewritten only after both reports succeeded.
  if (!WriteReport((out / "report").string(), summary, info.name, skill, error) ||
      !WriteEconomy((out / "report").string(), runs, foods, error) || !WriteRunInfo(out, info, error))
    return Fail(error);
  std::printf("%d players, %lld levels played: mean %.2f ± %.2f stars, %.1f%% failed, %.0f money at the end "
              "(10%% of players below %.0f); report in %s\n",
              summary.runs, summary.plays, summary.meanStars, summary.meanStarsMargin, summary.failureRate * 100,
              summary.meanFinalMoney, summary.finalMoneyP10, (out / "report").string().c_str());
  return 0;
}

int Run(const Options& o, const std::string& text) {
  const fs::path out = o.out;
  std::set<std::string> known;
  // The review comes before anything is deleted, so a refused configuration leaves an earlier
  // run's results in place.
  if (!Reviewed(text, o.config, known)) return 1;
  std::error_code ec;
  // Old rows must go first: after a run of 20 players, a new one of 10 would otherwise leave
  // players 11 to 20 beside its own. The second call sets `ec` anew, so the test below is about
  // making the folder.
  fs::remove_all(out / "runs", ec);
  fs::create_directories(out / "runs", ec);
  if (ec) return Fail("cannot make " + (out / "runs").string());
  const RunInfo info = MakeRunInfo(o, text, Absolute(o.config), o.skill, o.ads);
  std::string error;
  // Written before the players start, as Report reads it back from the folder.
  if (!WriteRunInfo(out, info, error)) return Fail(error);
  const int levels = LevelCount(text, o.episodes.value_or(0));
  const int failed = RunAll(o, Players(o, info, levels, out, 1, o.players), levels);
  // One failed player is enough to withhold the report, since its means would then rest on fewer
  // players than asked for.
  if (failed > 0) return Fail(fmt::format("{} of {} players failed; no report made", failed, o.players));
  return Report(out);
}

// --- play ---------------------------------------------------------------------------------------------

int Play(const Options& o, const std::string& text) {
  std::set<std::string> known;
  if (!Reviewed(text, o.config, known)) return 1;
  const int levels = LevelCount(text, o.episodes.value_or(0));
  // One player into one file: no run folder is made and no run.json written.
  if (!o.csv.empty()) {
    Options one = o;
    one.players = 1;
    const RunInfo info = MakeRunInfo(one, text, Absolute(o.config), o.skill, o.ads);
    // The folder "." only serves to build paths; the next two lines put the requested file in its
    // place and drop the data folder.
    std::vector<PlayOptions> plays = Players(one, info, levels, ".", 1, 1);
    plays[0].csv = o.csv;
    plays[0].keepData.reset();
    Options quiet = one;
    // Silences the progress line and the closing count; RunAll prints errors regardless.
    quiet.quiet = true;
    return RunAll(quiet, plays, levels) > 0 ? 1 : 0;
  }
  // Players A to B of a run folder, which the sweep (or the operator) described in run.json.
  RunInfo info;
  std::string error;
  if (!ReadRunInfo(o.out, info, error)) return Fail(error);
  const RunInfo asked = MakeRunInfo(o, text, Absolute(o.config), o.skill, o.ads);
  // The digest stands for the configuration's content, so a file edited since run.json was written
  // is refused even under the same name. The skill and ads played are those of run.json, because
  // Players takes them from `info`.
  if (info.configDigest != asked.configDigest || info.players != o.players || info.seed != o.seed)
    return Fail(fmt::format("{} describes another run (its configuration, seed or players differ)", o.out));
  // Succeeds when the folder is already there, as it is for the points Sweep prepares.
  fs::create_directories(fs::path(o.out) / "runs");
  Options quiet = o;
  quiet.quiet = true;
  return RunAll(quiet, Players(o, info, levels, o.out, o.onlyFrom, o.onlyTo), levels) > 0 ? 1 : 0;
}

// --- sweep --------------------------------------------------------------------------------------------

std::string SummaryHeader(const nlohmann::json& vary) {
  // The columns must keep the order in which SummarizeSweep and SummaryLine write a row: the
  // point, its varied values, then the figures.
  std::string csv = "point";
  for (const auto& v : vary) csv += "," + CsvQuoted(v["path"].get<std::string>());
  return csv + ",players,levels_played,mean_stars,mean_stars_margin,failure_rate,failure_rate_low,failure_rate_high,"
               "share_0_stars,share_1_star,share_2_stars,share_3_stars,mean_final_money,final_money_p10,"
               "final_money_p50,final_money_p90\n";
}

std::string SummaryLine(const Summary& s) {
  // The interval belongs to the share of lost plays, and its ends fill the two columns after the
  // failure rate. The line opens with a comma because the point and its values stand before it.
  const auto [low, high] = ShareInterval(s.fails, s.plays);
  return fmt::format(",{},{},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.2f},{:.2f},{:.2f},{:.2f}\n",
                     s.runs, s.plays, s.meanStars, s.meanStarsMargin, s.failureRate, low, high, s.starShare(0),
                     s.starShare(1), s.starShare(2), s.starShare(3), s.meanFinalMoney, s.finalMoneyP10,
                     s.finalMoneyP50, s.finalMoneyP90);
}

// Reads only what lies in the folder, sweep.json and the points' files, so it serves both a sweep
// just played and one whose jobs ran elsewhere.
int SummarizeSweep(const fs::path& out) {
  const auto text = ReadText((out / "sweep.json").string());
  // A missing file gives a null value and bad JSON a discarded one; neither is an object, so both
  // end in the same message.
  const auto sweep = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!sweep.is_object() || !sweep.contains("points") || !sweep.contains("vary"))
    return Fail("no sweep description in " + (out / "sweep.json").string());
  const auto& vary = sweep["vary"];
  // A sweep of one value is a grid with a single row. Three values by two give `xs` 3 and `ys` 2.
  const std::size_t xs = vary[0]["values"].size(), ys = vary.size() > 1 ? vary[1]["values"].size() : 1;
  HeatMap stars, failures;
  stars.xLabel = failures.xLabel = vary[0]["path"].get<std::string>();
  if (vary.size() > 1) stars.yLabel = failures.yLabel = vary[1]["path"].get<std::string>();
  for (const auto& v : vary[0]["values"]) stars.xValues.push_back(v.get<std::string>());
  if (vary.size() > 1)
    for (const auto& v : vary[1]["values"]) stars.yValues.push_back(v.get<std::string>());
  // Cells start as NaN, so a point absent from the description shows as a grey cell rather than as
  // 0 stars.
  stars.cells.assign(ys, std::vector<double>(xs, NAN));
  failures.cells = stars.cells;
  // Used only for a sweep of one value, indexed by x like the chart's labels.
  std::vector<Summary> line(xs);
  std::string csv = SummaryHeader(vary);
  int problems = 0;
  for (const auto& point : sweep["points"]) {
    const fs::path dir = out / point["dir"].get<std::string>();
    RunInfo info;
    std::vector<std::vector<LevelRow>> runs;
    if (!CheckedRuns(dir, info, runs)) {
      // Goes on to the next point so that problems at all points are printed; the count then
      // prevents the summary after the loop.
      ++problems;
      continue;
    }
    const Summary summary = Summarize(runs);
    std::string error;
    const std::string skill = info.ads == "watch" ? info.skill : info.skill + ", ads " + info.ads;
    if (!WriteReport((dir / "report").string(), summary, info.name, skill, error) ||
        !WriteEconomy((dir / "report").string(), runs, FoodsToUnlock(ReadText((dir / "config.json").string()).value_or("")),
                      error) ||
        !WriteRunInfo(dir, info, error))
      return Fail(error);
    const std::size_t x = point["x"].get<std::size_t>(), y = point.value("y", std::size_t{0});
    stars.cells[y][x] = summary.meanStars;
    // In percent, to match the scale of 0 to 100 set below.
    failures.cells[y][x] = summary.failureRate * 100;
    if (vary.size() == 1) line[x] = summary;
    csv += point["dir"].get<std::string>();
    for (const auto& v : point["values"]) csv += "," + CsvQuoted(v.get<std::string>());
    csv += SummaryLine(summary);
  }
  if (problems > 0) return Fail(fmt::format("{} point{} of the sweep cannot be summarized; no summary made", problems,
                                            problems == 1 ? "" : "s"));
  // The players' settings, unless a point sets them.
  std::string settings;
  bool skillVaried = false, adsVaried = false;
  // A varied setting differs from point to point, so it is left out of the subtitle that speaks
  // for the whole sweep.
  for (const auto& v : vary) {
    skillVaried = skillVaried || v["path"] == "skill";
    adsVaried = adsVaried || v["path"] == "ads";
  }
  if (!skillVaried) settings += " · skill " + sweep.value("skill", std::string());
  if (!adsVaried) settings += " · ads " + sweep.value("ads", std::string("watch"));
  const std::string subtitle = fmt::format("{}{} · {} players a point", sweep.value("config", std::string()), settings,
                                           sweep.value("players", 0));
  stars.title = "Mean stars per point";
  failures.title = "Failure rate per point";
  stars.subtitle = failures.subtitle = subtitle;
  failures.xValues = stars.xValues;
  failures.yValues = stars.yValues;
  stars.valueLabel = "mean stars of a play";
  failures.valueLabel = "plays lost (%)";
  // Turns the colours round, so that few losses show green.
  failures.higherIsBetter = false;
  // Fixed scales make the colours comparable between sweeps: 1.5 stars is yellow whatever the
  // other points reached.
  stars.scaleMin = 0;
  stars.scaleMax = 3;
  failures.scaleMin = 0;
  failures.scaleMax = 100;
  // The files are written in turn and the first failure skips the rest; `written` carries the
  // result on to the line charts.
  bool written = WriteText(out / "summary.csv", csv) && WriteText(out / "stars-heatmap.svg", HeatMapSvg(stars)) &&
                 WriteText(out / "failures-heatmap.svg", HeatMapSvg(failures));
  if (vary.size() == 1) {
    ValueChart chart;
    chart.title = "Stars over " + stars.xLabel;
    chart.subtitle = subtitle;
    chart.xLabel = stars.xLabel;
    chart.yLabel = "stars of a play";
    chart.xValues = stars.xValues;
    chart.yMax = 3;
    ValueSeries mean{"mean stars (95 % interval)", "#f2a93b", {}, {}};
    for (const Summary& s : line) {
      mean.values.push_back(s.meanStars);
      mean.margins.push_back(s.meanStarsMargin);
    }
    chart.series.push_back(mean);
    // The copy takes over subtitle, x label and x values; title, y label, scale and series are
    // then replaced.
    ValueChart shares = chart;
    shares.title = "Star shares over " + stars.xLabel;
    shares.yLabel = "plays (%)";
    shares.yMax = 100;
    shares.series.clear();
    const char* colours[] = {"#d0483c", "#e9a23b", "#8fb8e0", "#3a9a5b"};
    for (int k = 0; k < 4; ++k) {
      ValueSeries share{fmt::format("{} star{}", k, k == 1 ? "" : "s"), colours[k], {}, {}};
      // One line per star count from 0 to 3, in percent. These series have no margins, so no
      // interval bars are drawn.
      for (const Summary& s : line) share.values.push_back(100 * s.starShare(k));
      shares.series.push_back(share);
    }
    written = written && WriteText(out / "shares-line.svg", ValueChartSvg(shares));
    written = written && WriteText(out / "stars-line.svg", ValueChartSvg(chart));
  }
  if (!written) return Fail("cannot write the summary in " + out.string());
  // The table also goes to stdout, so it can be read or piped without opening the file.
  std::fputs(csv.c_str(), stdout);
  return 0;
}

// Prepares every point first, with its folder, run.json, plays and job lines, and starts playing
// only when none was refused. With --jobs-file it stops after writing and leaves the playing to
// those jobs.
int Sweep(const Options& o, const std::string& text) {
  const fs::path out = o.out;
  std::set<std::string> known;
  if (!Reviewed(text, o.config, known)) return 1;
  std::error_code ec;
  // Points of an earlier sweep must go, as one with more points would leave folders that do not
  // belong to this one.
  fs::remove_all(out / "points", ec);
  fs::create_directories(out / "points", ec);
  nlohmann::json description{
      {"config", ConfigName(text, o.config)}, {"skill", o.skill}, {"ads", o.ads}, {"players", o.players}};
  for (const Vary& v : o.vary) description["vary"].push_back({{"path", v.path}, {"values", v.values}});
  const std::size_t ys = o.vary.size() > 1 ? o.vary[1].values.size() : 1;
  const int levels = LevelCount(text, o.episodes.value_or(0));
  std::vector<PlayOptions> plays;
  std::string jobs;
  int index = 0, refused = 0;
  for (std::size_t y = 0; y < ys; ++y) {
    // x runs fastest: with three x values, point 4 is x = 1, y = 1. `index` moves on in the loop
    // header, so a refused point still uses up its number.
    for (std::size_t x = 0; x < o.vary[0].values.size(); ++x, ++index) {
      std::vector<std::pair<std::string, std::string>> values{{o.vary[0].path, o.vary[0].values[x]}};
      if (o.vary.size() > 1) values.emplace_back(o.vary[1].path, o.vary[1].values[y]);
      std::vector<std::pair<std::string, double>> fields;
      std::string skill = o.skill, ads = o.ads, label;
      for (const auto& [path, value] : values) {
        label += (label.empty() ? "" : ", ") + path + "=" + value;
        // Skill and ads go to the player and the rest into the configuration. ParseVary has
        // already made sure that the latter are numbers.
        if (path == "skill") skill = value;
        else if (path == "ads") ads = value;
        else fields.emplace_back(path, std::strtod(value.c_str(), nullptr));
      }
      std::string config, error;
      // A path that leads nowhere in this file stops the sweep at once, unlike a refused value,
      // which is only counted. With just skill or ads varied `fields` is empty and the points
      // share the same configuration.
      if (!WithValues(text, fields, config, error)) return Fail(error);
      const std::string dir = fmt::format("points/{:03}", index);
      // Sharing `known` with the base file's review leaves only warnings that are new to this
      // point.
      if (!Reviewed(config, "point " + label, known)) {
        ++refused;
        continue;
      }
      fs::create_directories(out / dir / "runs", ec);
      const std::string file = Absolute((out / dir / "config.json").string());
      if (!WriteText(file, config)) return Fail("cannot write " + file);
      // Describes the point's own file, so the digest its jobs are checked against is that of
      // config.json in its folder.
      const RunInfo info = MakeRunInfo(o, config, file, skill, ads);
      if (!WriteRunInfo(out / dir, info, error)) return Fail(error);
      nlohmann::json point{{"dir", dir}, {"x", x}, {"y", y}, {"values", nlohmann::json::array()}};
      for (const auto& [path, value] : values) point["values"].push_back(value);
      description["points"].push_back(point);
      const std::string point_dir = Absolute((out / dir).string());
      // The last job takes what remains: 10 players at 4 per job give 1-4, 5-8 and 9-10.
      for (int first = 1; first <= o.players; first += o.playersPerJob) {
        const int last = std::min(o.players, first + o.playersPerJob - 1);
        // Absolute, quoted paths let a line run from another directory. The player count and seed
        // are repeated because Play compares them with run.json. `ads` needs no quotes, being one
        // of three plain words.
        std::string line = Quoted(Absolute(Beside("quobble-sim"))) + " play --config " + Quoted(file) + " --out " +
                           Quoted(point_dir) + " --players " + std::to_string(o.players) +
                           fmt::format(" --only {}-{}", first, last) + " --seed " + std::to_string(o.seed) +
                           " --skill " + Quoted(skill) + " --ads " + ads + " --game " + Quoted(Absolute(o.game));
        if (o.episodes) line += " --episodes " + std::to_string(*o.episodes);
        if (o.draw) line += " --draw";
        if (o.keepData) line += " --keep-data";
        if (o.screen) line += " --screen " + Quoted(*o.screen);
        // A job of a single player has nothing to run side by side, so the number of processes is
        // passed on only for larger ones.
        if (o.playersPerJob > 1 && o.jobs > 0) line += " --jobs " + std::to_string(o.jobs);
        jobs += line + "\n";
      }
      for (PlayOptions& play : Players(o, info, levels, point_dir, 1, o.players)) plays.push_back(std::move(play));
    }
  }
  // Checked after all points, so each refused one has been named, and before sweep.json is
  // written.
  if (refused > 0) return Fail(fmt::format("{} of the sweep's points {} refused; nothing was played", refused,
                                           refused == 1 ? "is" : "are"));
  // Needed in both cases: SummarizeSweep reads it back here, or later when the jobs have run.
  if (!WriteText(out / "sweep.json", description.dump(2) + "\n")) return Fail("cannot write the sweep description");
  if (!o.jobsFile.empty()) {
    if (!WriteText(o.jobsFile, jobs)) return Fail("cannot write " + o.jobsFile);
    std::printf("%zu jobs in %s; when they have run: quobble-sim summarize %s\n",
                static_cast<std::size_t>(std::count(jobs.begin(), jobs.end(), '\n')), o.jobsFile.c_str(),
                out.string().c_str());
    return 0;
  }
  // The plays of all points go into one call, so processes need not wait for one point to finish
  // before starting the next.
  const int failed = RunAll(o, plays, levels);
  if (failed > 0) return Fail(fmt::format("{} of {} players failed; no summary made", failed, plays.size()));
  return SummarizeSweep(out);
}

// --- analytics ----------------------------------------------------------------------------------------

int Analytics(const Options& o, const std::string& text) {
  const LiveRecord live = ReadAnalytics(o.folders, text);
  const fs::path out = o.out;
  if (live.unreadable > 0) std::fprintf(stderr, "quobble-sim: %lld lines are no analytics event; left out\n", live.unreadable);
  if (live.otherVersion > 0)
    std::fprintf(stderr, "quobble-sim: %lld of %lld events are of another configuration version than %s's; left out\n",
                 live.otherVersion, live.events, o.config.c_str());
  // Stops before the old rows are deleted, so files without a finished level leave the folder as
  // it was.
  if (live.players.empty()) return Fail("no level was played to its end in the events read");
  std::error_code ec;
  fs::remove_all(out / "runs", ec);
  fs::create_directories(out / "runs", ec);
  fs::create_directories(out / "report", ec);
  Options counted = o;
  // The number of players comes from the events, not from --players, and the seed is 0 because
  // live play has none to record.
  counted.players = static_cast<int>(live.players.size());
  counted.seed = 0;
  RunInfo info = MakeRunInfo(counted, text, Absolute(o.config), "live", "live");
  // Marks the rows as read back, which RunInfo::live() reports. It must be set before the players'
  // files are written with this `info`.
  info.source = "analytics";
  std::string error;
  // Players are counted from 0 in the list but from 1 in file names and rows.
  for (std::size_t p = 0; p < live.players.size(); ++p)
    if (!WritePlayerCsv(out / "runs" / PlayerCsvName(static_cast<int>(p) + 1), live.players[p], info,
                        static_cast<int>(p) + 1, error))
      return Fail(error);
  std::string funnel = "episode,level,players_reached,starts,retries,players_stopped_here\n";
  // Each player's first start is not a retry: 30 starts by 20 players make 10 retries.
  for (const FunnelStep& step : live.funnel)
    funnel += fmt::format("{},{},{},{},{},{}\n", step.episode, step.level, step.players, step.starts,
                          step.starts - step.players, step.stopped);
  if (!WriteText(out / "report" / "funnel.csv", funnel) || !WriteRunInfo(out, info, error))
    return Fail(error.empty() ? "cannot write " + (out / "report").string() : error);
  std::printf("%lld events of %zu players read\n", live.events, live.players.size());
  // Reads the files just written back in, so live play passes the same checks and gets the same
  // report as a simulated run.
  return Report(out);
}

}  // namespace

// Exit codes: 0 for success, 1 when a command fails and 2 for a bad command line.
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
  // The packaged bundles the configuration's review looks up are the game's, beside it.
  const platform::AppIdentity identity = GameIdentity();
  // Must come before the commands, as the review and FoodsToUnlock look up packaged data.
  platform::SetAppResourcesRoot(platform::FindResourcesRoot(identity.ResourcesVariable(), identity.name));
  if (o.command == "summarize") {
    // Only a sweep folder has sweep.json, so its presence chooses the kind of summary.
    return fs::exists(fs::path(o.out) / "sweep.json") ? SummarizeSweep(o.out) : Report(o.out);
  }
  // Returns before the configuration is read, since compare has none.
  if (o.command == "compare") return Compare(o.folders[0], o.folders[1], o.out);
  // Set before Sweep runs, because the job lines name the game's path.
  if (o.game.empty()) o.game = Beside("quobble");
  std::error_code ec;
  // ReadText refuses a directory as well, but could only say that it cannot be read.
  if (fs::is_directory(o.config, ec)) return Fail(o.config + " is a directory, not a configuration file");
  const std::optional<std::string> text = ReadText(o.config);
  if (!text) return Fail("cannot read " + o.config);
  if (o.command == "play") return Play(o, *text);
  if (o.command == "analytics") return Analytics(o, *text);
  if (o.command == "sweep") return Sweep(o, *text);
  return Run(o, *text);
}
