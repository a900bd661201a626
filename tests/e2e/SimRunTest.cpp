// quobble-sim as an operator runs it on the development configuration's first episode: the rows agree
// with the stores the runs left and the live analytics they wrote, the plots are pictures, a drawn
// run agrees with a logic-only one for a seed, a sweep runs through GNU parallel from its jobs file,
// and what the game would refuse (or did not play) is never reported as played.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/storage/Store.h"
#include "simulator/Report.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

class SimRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out = testing_support::MakeTempFolder("quobble-simtest");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(out, ec);
  }

  // The arguments pass through a shell, so callers put paths in single quotes. Output is appended,
  // so after several calls Log() shows them all. A run ended by a signal gives -1, which no exit
  // code equals.
  int Sim(const std::string& arguments) {
    const std::string command = (fs::path(QUOBBLE_BINARY_DIR) / "quobble-sim").string() + " " + arguments +
                                " >>'" + (out / "sim.log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Log() { return Read(out / "sim.log"); }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A failed read marks the test as failed but does not stop it, so callers may get an empty list
  // back.
  static std::vector<simulator::LevelRow> Rows(const fs::path& csv) {
    std::vector<simulator::LevelRow> rows;
    std::string error;
    EXPECT_TRUE(simulator::ReadRun(csv.string(), rows, error)) << error;
    return rows;
  }
  // The exit code of rsvg-convert decides. The picture lands beside the plot, as stars.svg.png for
  // stars.svg, and goes with the scratch folder.
  static bool Renders(const fs::path& svg) {
    const std::string command = "rsvg-convert '" + svg.string() + "' -o '" + svg.string() + ".png' 2>/dev/null";
    return std::system(command.c_str()) == 0;
  }

  const std::string config = (fs::path(QUOBBLE_SOURCE_RESOURCES) / "Configs/config_development.json").string();
  fs::path out;
};

TEST_F(SimRunTest, TwoPlayersOfTheFirstEpisodeLeaveRowsThatAgreeWithTheirStoresAndAReport) {
  ASSERT_EQ(Sim("--config '" + config + "' --players 2 --episodes 1 --seed 5 --jobs 2 --keep-data --out '" +
                out.string() + "'"),
            0)
      << Log();
  for (int player = 1; player <= 2; ++player) {
    SCOPED_TRACE(player);
    const auto rows = Rows(out / "runs" / ("player-00" + std::to_string(player) + ".csv"));
    ASSERT_FALSE(rows.empty());
    // The first episode has four levels; a won level moves on, a lost one is played again.
    int won = 0;
    for (const auto& r : rows) {
      EXPECT_EQ(r.episode, 1);
      EXPECT_EQ(r.level, won + 1);
      EXPECT_LE(r.delivered, r.items);
      won += r.stars > 0;
    }
    EXPECT_EQ(won, 4);
    platform::OpenStore(out / "data" / ("player-00" + std::to_string(player)));
    const auto game = platform::json::Json::parse(platform::Store().GetString("game_data", "null"), nullptr, false);
    platform::CloseStore();
    ASSERT_TRUE(game.is_object());
    EXPECT_DOUBLE_EQ(game.value("money", -1.0), rows.back().moneyAfter);
    ASSERT_FALSE(game["episodeProgresses"].empty());
    EXPECT_EQ(game["episodeProgresses"][0].value("currentLevel", 0), 5) << "all four levels passed";
  }
  for (const char* plot : {"stars.svg", "failures.svg", "money.svg", "time.svg"}) {
    const std::string svg = Read(out / "report" / plot);
    EXPECT_NE(svg.find("development:1 · skill careful"), std::string::npos) << plot;
    EXPECT_TRUE(Renders(out / "report" / plot)) << plot;
  }
  EXPECT_NE(Read(out / "report/levels.csv").find("\n1,4,"), std::string::npos);

  // run.json says what played: the configuration's digest is the one in every row.
  const auto run = platform::json::Json::parse(Read(out / "run.json"), nullptr, false);
  ASSERT_TRUE(run.is_object()) << Read(out / "run.json");
  EXPECT_EQ(run.value("players", 0), 2);
  EXPECT_EQ(run.value("seed", 0), 5);
  const auto rows = Rows(out / "runs/player-002.csv");
  EXPECT_EQ(rows[0].configDigest, run.value("config_digest", std::string("?")));
  EXPECT_EQ(rows[0].seed, "6") << "player 2 plays the second seed";
  EXPECT_EQ(rows[0].gameCommit, run["game"].value("commit", std::string("?")));

  // The analytics the two games wrote, read back, give the same levels as the simulator's rows.
  const std::string live = (out / "live").string();
  ASSERT_EQ(Sim("analytics --config '" + config + "' --out '" + live + "' '" +
                (out / "data/player-001/analytics.jsonl").string() + "' '" +
                (out / "data/player-002/analytics.jsonl").string() + "'"),
            0)
      << Log();
  for (int player = 1; player <= 2; ++player) {
    const std::string name = "runs/player-00" + std::to_string(player) + ".csv";
    const auto simulated = Rows(out / name), read = Rows(out / "live" / name);
    ASSERT_EQ(read.size(), simulated.size()) << name;
    for (std::size_t i = 0; i < read.size(); ++i) {
      SCOPED_TRACE(name + " row " + std::to_string(i + 1));
      EXPECT_EQ(read[i].level, simulated[i].level);
      EXPECT_EQ(read[i].items, simulated[i].items);
      EXPECT_EQ(read[i].delivered, simulated[i].delivered);
      EXPECT_EQ(read[i].stars, simulated[i].stars);
      EXPECT_DOUBLE_EQ(read[i].moneyAfter, simulated[i].moneyAfter);
      EXPECT_EQ(read[i].offerShown, simulated[i].offerShown);
      EXPECT_EQ(read[i].foodsBought, simulated[i].foodsBought);
    }
  }
  EXPECT_NE(Read(out / "live/report/funnel.csv").find("\n1,4,2,2,0,0\n"), std::string::npos)
      << Read(out / "live/report/funnel.csv");
  ASSERT_EQ(Sim("compare '" + out.string() + "' '" + live + "'"), 0) << Log();
  EXPECT_NE(Log().find("+0.00, within noise"), std::string::npos) << Log();

  // A record cut off or missing: summarize refuses the folder and names the file.
  const fs::path second = out / "runs/player-002.csv";
  const std::string whole = Read(second);
  std::ofstream(second, std::ios::trunc) << whole.substr(0, whole.size() - 5);
  EXPECT_EQ(Sim("summarize '" + out.string() + "'"), 1);
  EXPECT_NE(Log().find("player-002.csv:5: the last line is cut off"), std::string::npos) << Log();
  fs::remove(second);
  EXPECT_EQ(Sim("summarize '" + out.string() + "'"), 1);
  EXPECT_NE(Log().find("player-002.csv: missing: player 2 of 2"), std::string::npos) << Log();
}

TEST_F(SimRunTest, WhatTheGameWouldRefuseIsNamedAndNothingIsPlayed) {
  std::ofstream(out / "garbage.json") << "{\"episodeConfigs\": [";
  EXPECT_EQ(Sim("--config '" + (out / "garbage.json").string() + "' --players 1 --out '" + (out / "a").string() + "'"), 1);
  EXPECT_NE(Log().find("garbage.json: error: "), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(out / "a/runs")) << "nothing played";

  EXPECT_EQ(Sim("sweep --config '" + config + "' --vary 'episodeConfigs[0].orderDurationX=4,5' --out '" +
                (out / "b").string() + "'"),
            2);
  EXPECT_NE(Log().find("--vary episodeConfigs[0].orderDurationX: the game reads no such field"), std::string::npos)
      << Log();

  EXPECT_EQ(Sim("sweep --config '" + config + "' --vary 'episodeConfigs[0].orderDuration=-5,0.5,10' --players 1 " +
                "--episodes 1 --out '" + (out / "c").string() + "'"),
            1);
  const std::string log = Log();
  EXPECT_NE(log.find("point episodeConfigs[0].orderDuration=-5: error: episodeConfigs[0].orderDuration: must be from 1 "
                     "to 300 (found -5)"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("point episodeConfigs[0].orderDuration=0.5: error:"), std::string::npos) << log;
  EXPECT_NE(log.find("2 of the sweep's points are refused; nothing was played"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(out / "c/sweep.json"));
}

// A game that falls back to its packaged configuration (a file it refused, another build) played
// something else than what was asked: the run fails and says so rather than reporting it.
TEST_F(SimRunTest, APlayerWhoseGamePlayedAnotherConfigurationIsAnErrorOfTheRun) {
  const fs::path wrapper = out / "other-game";
  {
    std::ofstream script(wrapper);
    script << "#!/bin/sh\n# the real game, with the packaged file in place of the one given\n"
           << "game='" << (fs::path(QUOBBLE_BINARY_DIR) / "quobble").string() << "'\n"
           << "exec \"$game\" \"$@\" --stop-after-levels 1 --config '" << (fs::path(QUOBBLE_SOURCE_RESOURCES) / "Configs/config.json").string()
           << "'\n";
  }
  fs::permissions(wrapper, fs::perms::owner_all);
  const std::string run = (out / "run").string();
  EXPECT_EQ(Sim("--config '" + config + "' --players 1 --episodes 1 --game '" + wrapper.string() + "' --out '" + run + "'"),
            1);
  EXPECT_NE(Log().find("the game did not play " + config + " (it played \"production:1\""), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(out / "run/runs/player-001.csv")) << "no record of a play that did not happen";
  EXPECT_FALSE(fs::exists(out / "run/report"));
}

// The truck's prices and the last-card rule written out at their defaults play exactly as left out.
TEST_F(SimRunTest, TheTrucksFieldsAtTheirDefaultsPlayExactlyAsLeftOut) {
  auto document = platform::json::Json::parse(Read(config));
  document["truck"] = {{"cheapPriceFactor", {0.6, 0.8}}, {"dearPriceFactor", {1.1, 1.4}}, {"lastOfferRewarded", true}};
  const fs::path written = out / "written.json";
  std::ofstream(written) << document.dump(2);
  const std::string common = " --episodes 1 --seed 4 --ads never --csv ";
  ASSERT_EQ(Sim("play --config '" + config + "'" + common + "'" + (out / "left.csv").string() + "'"), 0) << Log();
  ASSERT_EQ(Sim("play --config '" + written.string() + "'" + common + "'" + (out / "written.csv").string() + "'"), 0)
      << Log();
  // The level columns, before the configuration's version and digest (which differ with the text).
  auto levelColumns = [](const std::string& csv) {
    std::stringstream in(csv), kept;
    for (std::string line; std::getline(in, line);) {
      std::size_t at = 0;
      for (int comma = 0; comma < 17 && at != std::string::npos; ++comma) at = line.find(',', at + 1);
      kept << line.substr(0, at) << "\n";
    }
    return kept.str();
  };
  const std::string left = Read(out / "left.csv");
  EXPECT_EQ(std::count(left.begin(), left.end(), '\n'), 5) << "the header and four levels";
  EXPECT_EQ(levelColumns(left), levelColumns(Read(out / "written.csv")));
  const auto rows = Rows(out / "left.csv");
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.offerShown && r.foodsBought > 0; }))
      << "a truck came and sold a food";
}

TEST_F(SimRunTest, ADrawnRunAgreesWithALogicOnlyRunForASeed) {
  const fs::path logic = out / "logic.csv", drawn = out / "drawn.csv";
  // A small screen keeps the drawing quick; both runs use it.
  const std::string common =
      "play --config '" + config + "' --episodes 1 --seed 11 --screen 320x480 --csv ";
  ASSERT_EQ(Sim(common + "'" + logic.string() + "'"), 0) << Log();
  ASSERT_EQ(Sim(common + "'" + drawn.string() + "' --draw"), 0) << Log();
  const std::string rows = Read(logic);
  // Five lines also mean that each level was won at the first try with this seed, as a replay
  // would add a row.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 5) << "the header and four levels";
  EXPECT_EQ(rows, Read(drawn));
}

// A hesitant player (skill 0.3) feels the order time: half of it costs stars.
TEST_F(SimRunTest, ASweepRunsThroughGnuParallelAndAShorterOrderTimeGivesFewerStars) {
  const fs::path jobs = out / "jobs.txt";
  ASSERT_EQ(Sim("sweep --config '" + config + "' --vary 'episodeConfigs[0].orderDuration=5,10' --skill 0.3 " +
                "--players 2 --players-per-job 2 --keep-data --episodes 1 --out '" + (out / "sweep").string() +
                "' --jobs-file '" + jobs.string() + "'"),
            0)
      << Log();
  const std::string list = Read(jobs);
  ASSERT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << "two players a job: " << list;
  EXPECT_NE(list.find("--only 1-2"), std::string::npos) << list;
  EXPECT_NE(list.find("--keep-data"), std::string::npos) << list;
  const std::string parallel = "parallel --jobs 4 --halt now,fail=1 < '" + jobs.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(parallel.c_str()), 0) << list;
  ASSERT_EQ(Sim("summarize '" + (out / "sweep").string() + "'"), 0) << Log();

  std::ifstream summary(out / "sweep/summary.csv");
  std::string header, shorter, longer;
  std::getline(summary, header);
  std::getline(summary, shorter);
  std::getline(summary, longer);
  auto meanStars = [](const std::string& line) {
    // point,value,players,levels_played,mean_stars,...
    std::stringstream s(line);
    std::string field;
    for (int i = 0; i < 5; ++i) std::getline(s, field, ',');
    return std::atof(field.c_str());
  };
  EXPECT_EQ(shorter.rfind("points/000,5,2,", 0), 0u) << shorter;
  EXPECT_EQ(longer.rfind("points/001,10,2,", 0), 0u) << longer;
  EXPECT_LT(meanStars(shorter), meanStars(longer)) << shorter << "\n" << longer;
  EXPECT_TRUE(fs::exists(out / "sweep/points/001/data/player-002/store.db")) << "--keep-data through the jobs file";
  EXPECT_TRUE(Renders(out / "sweep/stars-line.svg"));
  EXPECT_TRUE(Renders(out / "sweep/stars-heatmap.svg"));
  EXPECT_TRUE(Renders(out / "sweep/failures-heatmap.svg"));
}

// Without any game: a command line it cannot read exits 2, a folder with nothing to summarize 1, and
// each says why.
TEST_F(SimRunTest, RefusedCommandLinesAndAnEmptyFolderExitWithTheirOwnCodes) {
  const struct {
    std::string args;
    int exitCode;
    const char* says;
  } cases[] = {
      {"run --out '" + out.string() + "'", 2, "--config FILE is needed"},
      {"run --config x.json --out o --players 0", 2, "--players takes a count from 1"},
      {"crawl --config x.json", 2, "unknown command crawl"},
      {"summarize '" + out.string() + "'", 1, "run.json is missing or is not a run's description"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove(out / "sim.log");
    EXPECT_EQ(Sim(c.args), c.exitCode) << Log();
    EXPECT_NE(Log().find(c.says), std::string::npos) << Log();
  }
}

// A game that fails for one seed: whatever command ran it, the failed player makes the exit code
// non-zero and is named, while the other player's rows are still written.
class FailingPlayerSimTest : public SimRunTest {
 protected:
  void SetUp() override {
    SimRunTest::SetUp();
    wrapper = out / "game-failing-seed-2";
    std::ofstream(wrapper) << "#!/bin/sh\nprev=\nfor a in \"$@\"; do\n"
                              "  if [ \"$prev\" = --seed ] && [ \"$a\" = 2 ]; then exit 3; fi\n  prev=$a\ndone\n"
                              "exec '" << (fs::path(QUOBBLE_BINARY_DIR) / "quobble").string() << "' \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all);
    // One level of one customer keeps every play short.
    small = out / "small.json";
    std::ofstream(small) << R"({"version":"small:1","episodeConfigs":[{"id":"Chinese","no":1,"numLevels":1,)"
                            R"("numCustomerInterval":[1,1],"itemCustomerRatioInterval":[1,1]}]})";
  }
  std::string Common() const {
    return " --config '" + small.string() + "' --game '" + wrapper.string() + "' --episodes 1 ";
  }
  fs::path wrapper, small;
};

TEST_F(FailingPlayerSimTest, EachCommandExitsNonZeroForTheFailedPlayerOnly) {
  // play: one player, failing or not.
  EXPECT_EQ(Sim("play" + Common() + "--seed 1 --csv '" + (out / "one.csv").string() + "'"), 0) << Log();
  EXPECT_NE(Sim("play" + Common() + "--seed 2 --csv '" + (out / "two.csv").string() + "'"), 0) << Log();

  // run: two players, the second (seed 2) failing.
  const int run = Sim("run" + Common() + "--players 2 --seed 1 --jobs 2 --out '" + (out / "run").string() + "'");
  EXPECT_NE(run, 0) << Log();
  EXPECT_NE(Log().find("player-002.csv"), std::string::npos) << Log();
  EXPECT_FALSE(Rows(out / "run/runs/player-001.csv").empty()) << "the other player still plays";
  // run: the same two players from seed 3 on, none failing.
  EXPECT_EQ(Sim("run" + Common() + "--players 2 --seed 3 --jobs 2 --out '" + (out / "good").string() + "'"), 0)
      << Log();

  // sweep, in process: the failing player is in every point.
  EXPECT_NE(Sim("sweep" + Common() + "--vary 'episodeConfigs[0].orderDuration=8,10' --players 2 --seed 1 --jobs 2 --out '" +
                (out / "sweep").string() + "'"),
            0)
      << Log();
}

// Stopping a job stops its game: `play` passes the stop on, removes the game's data folder, leaves
// no part of a record behind and ends non-zero.
TEST_F(SimRunTest, ATerminatedPlayEndsItsGameAndRemovesItsFolder) {
  const fs::path csv = out / "stopped.csv";
  const pid_t sim = ::fork();
  ASSERT_GE(sim, 0);
  if (sim == 0) {
    ::freopen("/dev/null", "w", stderr);
    const std::string binary = (fs::path(QUOBBLE_BINARY_DIR) / "quobble-sim").string();
    ::execl(binary.c_str(), binary.c_str(), "play", "--config", config.c_str(), "--csv", csv.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  pid_t game = 0;
  for (int i = 0; i < 500 && game == 0; ++i) {
    std::ifstream children("/proc/" + std::to_string(sim) + "/task/" + std::to_string(sim) + "/children");
    children >> game;
    if (game == 0) ::usleep(10000);
  }
  ASSERT_GT(game, 0) << "play started no game";
  // The game's data folder, from its command line (once it has one: between fork and exec the child
  // still shows play's own).
  std::string folder;
  for (int i = 0; i < 500 && folder.empty(); ++i) {
    std::ifstream line("/proc/" + std::to_string(game) + "/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(line, arg, '\0');) args.push_back(arg);
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == "--data-dir") folder = args[i + 1];
    if (folder.empty()) ::usleep(10000);
  }
  ASSERT_FALSE(folder.empty());
  ::kill(sim, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(sim, &status, 0), sim);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "a stopped play is no success";
  for (int i = 0; i < 100 && fs::exists("/proc/" + std::to_string(game)); ++i) ::usleep(10000);
  EXPECT_FALSE(fs::exists("/proc/" + std::to_string(game))) << "the game outlived play";
  EXPECT_FALSE(fs::exists(folder)) << folder;
  EXPECT_FALSE(fs::exists(csv.string() + ".part"));
  EXPECT_FALSE(fs::exists(csv));
}

}  // namespace
