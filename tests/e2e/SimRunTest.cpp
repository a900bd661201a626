// quobble-sim as an operator runs it on the development configuration's first episode: the rows agree
// with the stores the runs left, the plots are pictures, a drawn run agrees with a logic-only one for
// a seed, and a sweep runs through GNU parallel from its jobs file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/storage/Store.h"
#include "simulator/Report.h"

namespace {

namespace fs = std::filesystem;

class SimRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/quobble-simtest-XXXXXX";
    out = ::mkdtemp(name);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(out, ec);
  }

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
  static std::vector<simulator::LevelRow> Rows(const fs::path& csv) {
    std::vector<simulator::LevelRow> rows;
    std::string error;
    EXPECT_TRUE(simulator::ReadRun(csv.string(), rows, error)) << error;
    return rows;
  }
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
}

TEST_F(SimRunTest, ADrawnRunAgreesWithALogicOnlyRunForASeed) {
  const fs::path logic = out / "logic.csv", drawn = out / "drawn.csv";
  // A small screen keeps the drawing quick; both runs use it.
  const std::string common =
      "play --config '" + config + "' --episodes 1 --seed 11 --screen 320x480 --csv ";
  ASSERT_EQ(Sim(common + "'" + logic.string() + "'"), 0) << Log();
  ASSERT_EQ(Sim(common + "'" + drawn.string() + "' --draw"), 0) << Log();
  const std::string rows = Read(logic);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 5) << "the header and four levels";
  EXPECT_EQ(rows, Read(drawn));
}

// A hesitant player (skill 0.3) feels the order time: half of it costs stars.
TEST_F(SimRunTest, ASweepRunsThroughGnuParallelAndAShorterOrderTimeGivesFewerStars) {
  const fs::path jobs = out / "jobs.txt";
  ASSERT_EQ(Sim("sweep --config '" + config + "' --vary 'episodeConfigs[0].orderDuration=5,10' --skill 0.3 " +
                "--players 2 --episodes 1 --out '" + (out / "sweep").string() + "' --jobs-file '" + jobs.string() + "'"),
            0)
      << Log();
  const std::string list = Read(jobs);
  ASSERT_EQ(std::count(list.begin(), list.end(), '\n'), 4) << list;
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
      {"summarize '" + out.string() + "'", 1, "no CSV in"},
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

}  // namespace
