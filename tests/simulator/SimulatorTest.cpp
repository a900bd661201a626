// The simulator's own parts: the sweep's values and the configurations made from them, the summary
// of runs, and the pictures' text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "simulator/Compare.h"
#include "simulator/Csv.h"
#include "simulator/Play.h"
#include "simulator/RunInfo.h"
#include "simulator/Report.h"
#include "simulator/Svg.h"
#include "simulator/Sweep.h"
#include "support/TempDataFolder.h"

namespace {

using namespace simulator;

// Checks the simulator with small hand-made inputs whose results can be worked out on paper. The
// tests follow the data: text becomes swept values and edited configurations, level rows become
// summaries with margins and percentiles, those figures become pictures, and player files are
// written and read back with their faults reported. ParseVary, WithValues and CheckSkill explain a
// refusal in an error text, so good and bad inputs are both tried. Row builds the level rows that
// the report and folder tests share.
TEST(SimulatorSweep, ValuesAreReadAsARangeOrAListOfAFieldTheGameReads) {
  struct Case {
    std::string text;
    std::vector<std::string> values;  // empty: refused
  };
  const std::string d = "episodeConfigs[0].orderDuration=";
  // A range is first:last:step with both ends included, so 4:8:0.5 gives (8 - 4) / 0.5 + 1 = 9
  // values. Refused are a falling range, a zero step, a range without a step, a value that is not
  // a number and a range of 1000001 points.
  const Case cases[] = {
      {d + "4:8:0.5", {"4", "4.5", "5", "5.5", "6", "6.5", "7", "7.5", "8"}},
      {d + "0.1:0.3:0.1", {"0.1", "0.2", "0.3"}},  // the last point despite rounding
      {d + "3,6,12", {"3", "6", "12"}},
      {d + "5", {"5"}},
      {"episodeConfigs[*].numLevels=3,4", {"3", "4"}},
      {"truck.dearPriceFactor=0.5,0.8", {"0.5", "0.8"}},
      {"truck.dearPriceFactor[1]=2", {"2"}},
      {"skill=0:1:0.5", {"0", "0.5", "1"}},
      {"skill=careful,0.3,sloppy", {"careful", "0.3", "sloppy"}},
      {"ads=watch,never,noload", {"watch", "never", "noload"}},
      {d + "8:4:1", {}},
      {d + "4:8:0", {}},
      {d + "4:8", {}},
      {"=4,5", {}},
      {"a", {}},
      {d + "4,x", {}},
      {d + "0:1000000:1", {}},
      {"episodeConfigs[0].orderDurationX=4", {}},  // a misspelt field the game would ignore
      {"episodeConfigs[0]=4", {}},
      {"orderDuration=4", {}},
      {"skill=2", {}},
      {"ads=sometimes", {}},
  };
  for (const Case& c : cases) {
    Vary vary;
    const std::string error = ParseVary(c.text, vary);
    if (c.values.empty()) {
      EXPECT_NE(error, "") << c.text;
      // After a refusal only the error matters; what was left in vary is not looked at.
      continue;
    }
    ASSERT_EQ(error, "") << c.text;
    EXPECT_EQ(vary.values, c.values) << c.text;
  }
  Vary misspelt;
  EXPECT_NE(ParseVary("episodeConfigs[0].orderDurationX=4", misspelt).find("episodeConfigs[0].orderDurationX"),
            std::string::npos)
      << "the refusal names the path";
}

TEST(SimulatorSweep, ALeftOutFieldGetsItsDefaultFirstAndAStarSetsEveryEpisode) {
  // Episode A leaves orderDuration out and B sets it, so the star has to add the field in one and
  // replace it in the other.
  const std::string config = R"({"episodeConfigs":[{"id":"A","no":1},{"id":"B","no":2,"orderDuration":9.0}]})";
  std::string out, error;
  ASSERT_TRUE(WithValues(config, {{"episodeConfigs[*].orderDuration", 4.5}, {"truck.dearPriceFactor", 0.7}}, out, error))
      << error;
  const auto json = nlohmann::json::parse(out);
  EXPECT_DOUBLE_EQ(json["episodeConfigs"][0]["orderDuration"].get<double>(), 4.5);
  EXPECT_DOUBLE_EQ(json["episodeConfigs"][1]["orderDuration"].get<double>(), 4.5);
  EXPECT_EQ(json["truck"]["dearPriceFactor"], nlohmann::json::parse("[0.7,0.7]")) << "one number sets both ends";
  // Starts again from the unchanged config, not from the last output. Only the second number is
  // given, so the 3 in the result comes from the default pair.
  ASSERT_TRUE(WithValues(config, {{"episodeConfigs[1].numCustomerInterval[1]", 9}}, out, error)) << error;
  EXPECT_EQ(nlohmann::json::parse(out)["episodeConfigs"][1]["numCustomerInterval"], nlohmann::json::parse("[3,9]"))
      << "the default pair, then the value";
  EXPECT_FALSE(WithValues(config, {{"episodeConfigs[0].orderDurationX", 1}}, out, error));
}

TEST(SimulatorSweep, AValueIsSetAtItsPathAndABadPathIsRefused) {
  const std::string config =
      R"({"version":"v:1","episodeConfigs":[{"no":2,"numLevels":5,"orderDuration":10.0},{"no":1,"numLevels":3}]})";
  std::string out, error;
  ASSERT_TRUE(WithValues(config, {{"episodeConfigs[1].orderDuration", 4.5}, {"episodeConfigs[0].numLevels", 7}}, out,
                         error))
      << error;
  EXPECT_NE(out.find("\"orderDuration\": 4.5"), std::string::npos) << out;
  // The text is searched instead of the parsed JSON, because 7 and 7.0 would compare equal there.
  EXPECT_NE(out.find("\"numLevels\": 7,"), std::string::npos) << "a whole number stays an integer: " << out;
  // The value is given as 5, but the field held 10.0, so it has to be written as 5.0.
  ASSERT_TRUE(WithValues(config, {{"episodeConfigs[0].orderDuration", 5}}, out, error));
  EXPECT_NE(out.find("\"orderDuration\": 5.0"), std::string::npos) << "a float key stays a float: " << out;
  // There are two episodes, so index 2 is past the end. The refusal must name the path.
  EXPECT_FALSE(WithValues(config, {{"episodeConfigs[2].orderDuration", 1}}, out, error));
  EXPECT_NE(error.find("episodeConfigs[2].orderDuration"), std::string::npos) << error;
  // The version is a string and has no fields below it; the next line tries a document whose top
  // level is a list.
  EXPECT_FALSE(WithValues(config, {{"version.x", 1}}, out, error));
  EXPECT_FALSE(WithValues("[1,2]", {{"a", 1}}, out, error));

  // The name comes from the version field, or from the file name when there is none.
  EXPECT_EQ(ConfigName(config, "/x/c.json"), "v:1");
  EXPECT_EQ(ConfigName("{}", "/x/c.json"), "c.json");
  // Zero counts the levels of both episodes, 5 + 3 = 8. One counts the first episode alone, which
  // is the second in the list because its no is 1.
  EXPECT_EQ(LevelCount(config, 0), 8);
  EXPECT_EQ(LevelCount(config, 1), 3) << "the first episode is the one with the lowest no";
}

TEST(SimulatorSkill, SkillsAreCarefulSloppyOrANumberFromZeroToOne) {
  for (const char* good : {"careful", "sloppy", "0", "1", "0.25"}) EXPECT_EQ(CheckSkill(good), "") << good;
  // These cover an empty text, an unknown word, values on both sides of the range, trailing
  // characters and a text that parses as a number but lies in no range.
  for (const char* bad : {"", "expert", "1.5", "-0.1", "0.5x", "nan"}) EXPECT_NE(CheckSkill(bad), "") << bad;
  EXPECT_EQ(BotStyleFor("0.2"), "careful") << "a number is the careful player at that skill";
  EXPECT_EQ(BotStyleFor("sloppy"), "sloppy");
}

// Fills a row from a few numbers and derives the rest, so expected sums stay easy to follow.
// Row(1, 2, 2, 70, 30) lasts 12 seconds, shows one offer of 30 and has 170 at the truck. With no
// cheapest price there is no offer and the truck money is 0.
LevelRow Row(int episode, int level, int stars, double money, int cheapest = 0) {
  LevelRow r;
  r.episode = episode;
  r.level = level;
  r.stars = stars;
  r.moneyAfter = money;
  r.seconds = 10 + stars;
  r.offerShown = cheapest > 0;
  r.cheapestOffer = r.dearestOffer = cheapest;
  r.moneyAtTruck = cheapest > 0 ? money + 100 : 0;
  return r;
}

TEST(SimulatorReport, LevelsAreSummedOverPlaysAndPlayers) {
  // Player one loses level 2 once and replays it; player two stops after level 1.
  const std::vector<std::vector<LevelRow>> runs = {
      {Row(1, 1, 3, 40), Row(1, 2, 0, 40), Row(1, 2, 2, 70, 30)},
      {Row(1, 1, 1, 20)},
      {},
  };
  const Summary s = Summarize(runs);
  // The third player has no rows and is not counted, so the averages over players divide by two.
  EXPECT_EQ(s.runs, 2);
  EXPECT_EQ(s.plays, 4);
  // Averaged over plays, not players: 6 stars in 4 plays give 1.5, and the lost play counts with
  // its 0.
  EXPECT_DOUBLE_EQ(s.meanStars, (3 + 0 + 2 + 1) / 4.0);
  EXPECT_DOUBLE_EQ(s.failureRate, 1 / 4.0);
  EXPECT_DOUBLE_EQ(s.meanFinalMoney, (70 + 20) / 2.0);
  ASSERT_EQ(s.levels.size(), 2u);
  const LevelStats& first = s.levels[0];
  EXPECT_EQ(first.plays, 2);
  EXPECT_DOUBLE_EQ(first.stars, 2.0);
  EXPECT_DOUBLE_EQ(first.money, 30.0);
  // Nobody saw an offer on this level, so the mean is not a number; a 0 would read as a free
  // offer.
  EXPECT_TRUE(std::isnan(first.cheapestOffer));
  const LevelStats& second = s.levels[1];
  EXPECT_EQ(second.plays, 2);
  EXPECT_EQ(second.players, 1);
  EXPECT_DOUBLE_EQ(second.failureRate(), 0.5);
  EXPECT_DOUBLE_EQ(second.money, 70.0) << "the money after the player's last play of the level";
  EXPECT_DOUBLE_EQ(second.cheapestOffer, 30.0);
  // Only the play that showed an offer counts. Including the lost play's 0 would halve the 170.
  EXPECT_DOUBLE_EQ(second.moneyAtTruck, 170.0);
  EXPECT_DOUBLE_EQ(second.seconds, (10 + 12) / 2.0);
}

TEST(SimulatorReport, PicturesCarryTheirTitlesAndEscapeText) {
  LevelChart chart;
  chart.title = "Stars per level";
  chart.subtitle = "tuning <A&B> · skill careful";
  chart.episodeOf = {"episode 1", "episode 1", "episode 2"};
  chart.levelOf = {1, 2, 1};
  chart.series = {{"mean stars", "#f2a93b", {3, NAN, 2}, true}};
  const std::string svg = ChartSvg(chart);
  // Searching backwards from position 0 can match only at the start, so this tests that the text
  // begins with the tag.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(svg.find("tuning &lt;A&amp;B&gt; · skill careful"), std::string::npos);
  EXPECT_EQ(svg.find("<A&B>"), std::string::npos);
  EXPECT_NE(svg.find(">episode 2<"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos) << "a level without a value draws nothing";

  HeatMap map;
  map.title = "Mean stars per point";
  map.xValues = {"4", "5"};
  // One row of two cells, one for each x value; the cells are printed with two decimals.
  map.cells = {{1.5, 2.5}};
  const std::string heat = HeatMapSvg(map);
  EXPECT_NE(heat.find(">1.50<"), std::string::npos);
  EXPECT_NE(heat.find(">2.50<"), std::string::npos);
  EXPECT_NE(heat.find("</svg>"), std::string::npos);
}

TEST(SimulatorReport, DistributionsIntervalsAndPercentilesComeFromThePlays) {
  // Eight players of one level: stars 3,3,3,3,2,2,1,0.
  std::vector<std::vector<LevelRow>> runs;
  const int stars[] = {3, 3, 3, 3, 2, 2, 1, 0};
  // Each player plays once, so the money values 10 to 80 are also the players' final money.
  for (int i = 0; i < 8; ++i) runs.push_back({Row(1, 1, stars[i], 10.0 * (i + 1))});
  const Summary s = Summarize(runs);
  const LevelStats& l = s.levels.at(0);
  EXPECT_DOUBLE_EQ(l.starShare(3), 4 / 8.0);
  EXPECT_DOUBLE_EQ(l.starShare(2), 2 / 8.0);
  EXPECT_DOUBLE_EQ(l.starShare(0), 1 / 8.0);
  // Mean 17/8; sample variance of the stars; the 95 % margin is 1.96 standard errors.
  const double mean = 17 / 8.0;
  double squares = 0;
  for (int v : stars) squares += (v - mean) * (v - mean);
  // The squares add up to 8.875. Dividing by 7 gives the sample variance and by 8 the variance of
  // the mean, so the margin is 1.96 x 0.398, about 0.78.
  EXPECT_NEAR(l.starsMargin, 1.96 * std::sqrt(squares / 7 / 8), 1e-9);
  EXPECT_NEAR(s.meanStarsMargin, l.starsMargin, 1e-9) << "one play a player: over players the same";
  // Money 10..80: the 10th percentile interpolates between 10 and 20 at 0.7.
  EXPECT_NEAR(l.moneyP10, 17.0, 1e-9);
  // Eight sorted values have positions 0 to 7. The median lies at 3.5, between 40 and 50, and the
  // 90th percentile at 6.3, which gives 70 + 0.3 x 10 = 73.
  EXPECT_NEAR(l.moneyP50, 45.0, 1e-9);
  EXPECT_NEAR(s.finalMoneyP90, 73.0, 1e-9);

  // Wilson's interval of 1 in 8: known values, inside [0, 1], around the share.
  const auto [low, high] = ShareInterval(1, 8);
  EXPECT_NEAR(low, 0.0224, 1e-3);
  EXPECT_NEAR(high, 0.4709, 1e-3);
  // The comparison is exact, so rounding must not push the ends below 0 or above 1.
  EXPECT_EQ(ShareInterval(0, 10).first, 0.0);
  EXPECT_EQ(ShareInterval(10, 10).second, 1.0);
}

TEST(SimulatorReport, TheEconomyCountsFoodsUnlockedAndTrucksWithNothingAffordable) {
  // Overrides Row's derived fields so that an offer can be shown with a cheapest price of 0,
  // meaning that nothing on it costs money.
  auto visit = [](int episode, int level, double money, int cheapest, int unlocked) {
    LevelRow r = Row(episode, level, 3, money);
    r.offerShown = true;
    r.moneyAtTruck = money;
    r.cheapestOffer = cheapest;
    r.dearestOffer = cheapest * 2;
    r.foodsBought = unlocked;
    return r;
  };
  // Player one unlocks all three foods of episode 1; player two meets a truck it cannot use (a
  // paid offer of 120 with 100) and one with only the video's food (nothing paid: not counted).
  const std::vector<std::vector<LevelRow>> runs = {
      {visit(1, 3, 100, 30, 2), visit(1, 6, 50, 0, 1)},
      {visit(1, 3, 100, 120, 1), visit(1, 6, 50, 0, 1)},
  };
  // The second argument says that episode 1 has three foods to unlock. Player one unlocks 2 + 1 =
  // 3 of them and player two 1 + 1 = 2.
  const auto economy = Economy(runs, {{1, 3}});
  ASSERT_EQ(economy.size(), 1u);
  EXPECT_EQ(economy[0].players, 2);
  EXPECT_EQ(economy[0].foodsToUnlock, 3);
  EXPECT_DOUBLE_EQ(economy[0].meanUnlocked, (3 + 2) / 2.0);
  EXPECT_EQ(economy[0].playersUnlockingAll, 1);
  EXPECT_EQ(economy[0].visits, 4);
  // Only the offer of 120 against 100 counts. The two visits with a cheapest price of 0 stay in
  // the total of four but are not counted as unaffordable.
  EXPECT_EQ(economy[0].visitsNothingAffordable, 1);
}

TEST(SimulatorCompare, ADifferenceIsBeyondTheNoiseOnlyOutsideBothIntervals) {
  struct Case {
    Difference d;
    bool beyond;
  };
  // Each entry holds two means and their margins. The margins combine as a root of squares:
  // sqrt(0.2 x 0.2 + 0.2 x 0.2) is about 0.28, and for two margins of 0.05 about 0.07, which is
  // more than the 0.03 between 1.10 and 1.13. Equal means without noise are not a difference.
  const Case cases[] = {
      {{2.0, 2.1, 0.2, 0.2}, false},    // 0.1 against a combined 0.28
      {{2.0, 2.5, 0.2, 0.2}, true},     // 0.5 against 0.28
      {{1.10, 1.13, 0.05, 0.05}, false},
      {{3.0, 3.0, 0.0, 0.0}, false},
      {{3.0, 2.0, 0.0, 0.0}, true},     // no noise at all: any difference counts
  };
  for (const Case& c : cases) EXPECT_EQ(c.d.beyondNoise(), c.beyond) << c.d.a << " against " << c.d.b;
}

TEST(SimulatorCsv, QuotedFieldsSplitAsWritten) {
  // A comma inside quotes does not split, a doubled quote becomes one, and an empty field is kept.
  EXPECT_EQ(SplitCsv("1,\"a,b\",\"say \"\"hi\"\"\",,x"), (std::vector<std::string>{"1", "a,b", "say \"hi\"", "", "x"}));
  // Goes both ways: a quoted text that contains a comma comes back as a single field.
  EXPECT_EQ(SplitCsv(CsvQuoted("v:1,2") + ",3"), (std::vector<std::string>{"v:1,2", "3"}));
}

// A run folder's players as summarize finds them: every file there, whole, of the run.
class SimulatorRunFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::MakeTempFolder("quobble-simfolder");
    std::filesystem::create_directories(dir / "runs");
    info.configDigest = "00ff";
    info.configVersion = "t:1";
    info.seed = 7;
    info.players = 2;
    for (int p = 1; p <= 2; ++p) {
      std::vector<LevelRow> rows = {Row(1, 1, 3, 10), Row(1, 2, 2, 20)};
      // Seeds count up from the run's own: with seed 7, player 1 has 7 and player 2 has 8.
      for (LevelRow& r : rows) r.seed = std::to_string(6 + p);
      std::string error;
      ASSERT_TRUE(WritePlayerCsv(dir / "runs" / PlayerCsvName(p), rows, info, p, error)) << error;
    }
  }
  void TearDown() override {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(dir, ec);
  }
  std::vector<std::string> Problems() {
    std::vector<std::string> errors;
    // The reader gets a copy, so nothing it may change reaches the info that the test edits
    // between calls.
    RunInfo copy = info;
    const auto runs = ReadCheckedRuns(dir, copy, errors);
    // Runs are handed back only when there is no problem at all; a single fault empties the
    // result.
    EXPECT_EQ(runs.empty(), !errors.empty());
    return errors;
  }
  std::filesystem::path dir;
  RunInfo info;
};

TEST_F(SimulatorRunFolder, AWholeFolderPassesAndEachFaultIsNamed) {
  EXPECT_TRUE(Problems().empty());
  const auto second = dir / "runs" / PlayerCsvName(2);
  std::string text;
  {
    std::ifstream in(second);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  // The temporary stream closes at the end of the statement, so the new content is on disk before
  // the folder is read again.
  auto write = [&](const std::string& t) { std::ofstream(second, std::ios::trunc) << t; };
  // Asks for exactly one problem, so a fault that sets off further messages fails too.
  auto only = [&](const std::string& part) {
    const auto problems = Problems();
    return problems.size() == 1 && problems[0].find(part) != std::string::npos;
  };
  // The cut takes the final line break with it, which marks the file as unfinished.
  write(text.substr(0, text.size() - 10));  // cut inside the last line
  EXPECT_TRUE(only("cut off")) << ::testing::PrintToString(Problems());
  // The search starts before the final line break and finds the one that ends the previous line.
  // For "A\nB\n" this keeps "A\n": a cleanly ended file that is one row short.
  write(text.substr(0, text.rfind('\n', text.size() - 2) + 1));  // the last line gone
  EXPECT_TRUE(only("holds 1 rows of 2")) << ::testing::PrintToString(Problems());
  std::filesystem::remove(second);
  EXPECT_TRUE(only("missing: player 2 of 2")) << ::testing::PrintToString(Problems());
  // Puts the whole file back, so that the faults below come from the changed info alone.
  write(text);
  info.configDigest = "11ee";
  // The files keep the digest they were written with, so each of the two players is reported.
  EXPECT_EQ(Problems().size(), 2u) << "both played another configuration";
  info.configDigest = "00ff";
  info.seed = 8;
  EXPECT_EQ(Problems().size(), 2u) << "another seed";
  info.seed = 7;
  // The seed is restored first, which leaves the second player's surplus file as the fault to
  // find.
  info.players = 1;
  EXPECT_FALSE(Problems().empty()) << "player 2 of a one-player run";
}

}  // namespace
