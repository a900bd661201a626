/*
 * Feeds JSON texts to ReadConfiguration and checks the problems it reports. Most cases start from
 * one valid episode built by WithEpisode and swap a single value, so the reported problem comes
 * from that swap. The result carries the record, the full list of problems and the one problem the
 * game names, and the tests pin how these relate, including their order when several values are
 * wrong. The closing tests run the packaged copies through the same check and replace the lookup
 * that decides which episode ids exist.
 */
#include <gtest/gtest.h>

#include "data/ConfigCheck.h"
#include "data/DataTestSupport.h"
#include "data/GameConfigManager.h"

namespace {

using Config::ReadConfiguration;

// One episode with every value given, valid as it stands; a case replaces one value.
std::string WithEpisode(const std::string& replace, const std::string& by, const std::string& more = "") {
  // A replacement has to match this text to the character: the price is written 10.0, so a search
  // for "itemBasePrice":10, would find nothing.
  std::string episode = R"({"id":"Chinese","no":1,"minUnlocked":2,"numLevels":12,"itemBasePrice":10.0,)"
                        R"("itemPriceIncrement":2.0,"maxLockedOrderItem":1,"orderDuration":10.0,)"
                        R"("rewardedWatchPercentTreshold":0.7,"numCustomerInterval":[3,4],)"
                        R"("starTresholdIntervals":[[0.3,0.4],[0.55,0.65],[0.85,0.95]],)"
                        R"("itemCustomerRatioInterval":[1.0,2.0],"offerFrequency":3})";
  // An empty search text leaves the episode as it is. Without this test find would return 0 and
  // the new text would be inserted in front of the opening brace.
  if (!replace.empty()) {
    const auto at = episode.find(replace);
    // A search text that is not there fails the test, but the function still returns the unchanged
    // episode. The guard on the next line is needed because replace throws when it is given npos
    // as its position.
    EXPECT_NE(at, std::string::npos) << replace;
    if (at != std::string::npos) episode.replace(at, replace.size(), by);
  }
  // The extra text lands inside the array right behind the first episode, so it must bring its own
  // leading comma. With ,{"id":"Drinks","no":1} the added episode becomes episodeConfigs[1].
  return R"({"version":"test:1","episodeConfigs":[)" + episode + more + "]}";
}

TEST(ConfigCheck, TheFirstProblemIsNamedWithItsJsonPath) {
  struct Case {
    std::string text;
    // Only the beginning of the expected description, so a row may stop before the found value or
    // in the middle of a sentence.
    const char* problem;
  };
  // The two large prices fail in different ways: 1e30 still fits a float and is refused by the
  // range, while 1e300 does not fit and is reported as a wrong JSON type. For the stars,
  // [0.2,0.25] is a proper interval by itself but begins below 0.4, where the star before it ends.
  const Case cases[] = {
      {WithEpisode(R"("numLevels":12)", R"("numLevels":0)"),
       "episodeConfigs[0].numLevels: must be from 1 to 10000 (found 0)"},
      {WithEpisode(R"("numLevels":12)", R"("numLevels":-2147483648)"),
       "episodeConfigs[0].numLevels: must be from 1 to 10000 (found -2147483648)"},
      {WithEpisode(R"("numLevels":12)", R"("numLevels":2000000000)"),
       "episodeConfigs[0].numLevels: must be from 1 to 10000 (found 2000000000)"},
      {WithEpisode(R"("numLevels":12)", R"("numLevels":"12")"), "episodeConfigs[0].numLevels: has the wrong JSON type"},
      {WithEpisode(R"("minUnlocked":2)", R"("minUnlocked":0)"),
       "episodeConfigs[0].minUnlocked: must be from 1 to 100 (found 0)"},
      {WithEpisode(R"("maxLockedOrderItem":1)", R"("maxLockedOrderItem":-1)"),
       "episodeConfigs[0].maxLockedOrderItem: must be from 0 to 100 (found -1)"},
      {WithEpisode(R"("itemBasePrice":10.0)", R"("itemBasePrice":-10.0)"),
       "episodeConfigs[0].itemBasePrice: must be from 0 to 1000 (found -10)"},
      {WithEpisode(R"("itemBasePrice":10.0)", R"("itemBasePrice":1e30)"),
       "episodeConfigs[0].itemBasePrice: must be from 0 to 1000 (found 1e+30)"},
      {WithEpisode(R"("itemBasePrice":10.0)", R"("itemBasePrice":1e300)"),
       "episodeConfigs[0].itemBasePrice: has the wrong JSON type"},
      {WithEpisode(R"("itemPriceIncrement":2.0)", R"("itemPriceIncrement":1000.5)"),
       "episodeConfigs[0].itemPriceIncrement: must be from 0 to 1000 (found 1000.5)"},
      {WithEpisode(R"("orderDuration":10.0)", R"("orderDuration":0)"),
       "episodeConfigs[0].orderDuration: must be from 1 to 300 (found 0)"},
      {WithEpisode(R"("orderDuration":10.0)", R"("orderDuration":0.001)"),
       "episodeConfigs[0].orderDuration: must be from 1 to 300 (found 0.001)"},
      {WithEpisode(R"("orderDuration":10.0)", R"("orderDuration":1e6)"),
       "episodeConfigs[0].orderDuration: must be from 1 to 300 (found 1000000)"},
      {WithEpisode(R"("offerFrequency":3)", R"("offerFrequency":0)"),
       "episodeConfigs[0].offerFrequency: must be at least 1 (found 0)"},
      {WithEpisode("[3,4]", "[5,3]"), "episodeConfigs[0].numCustomerInterval: must be [min, max] with min <= max"},
      {WithEpisode("[3,4]", "[0,4]"), "episodeConfigs[0].numCustomerInterval[0]: must be from 1 to 100 (found 0)"},
      {WithEpisode("[3,4]", "[3,2000000000]"), "episodeConfigs[0].numCustomerInterval[1]: must be from 1 to 100"},
      {WithEpisode("[1.0,2.0]", "[2.0,1.0]"), "episodeConfigs[0].itemCustomerRatioInterval: must be [min, max]"},
      {WithEpisode("[1.0,2.0]", "[-1.0,2.0]"), "episodeConfigs[0].itemCustomerRatioInterval[0]: must be above 0"},
      {WithEpisode("[0.85,0.95]", "[0.85,1.5]"), "episodeConfigs[0].starTresholdIntervals[2][1]: must be from 0 to 1"},
      {WithEpisode("[0.55,0.65]", "[0.65,0.55]"), "episodeConfigs[0].starTresholdIntervals[1]: must be [min, max]"},
      {WithEpisode("[0.55,0.65]", "[0.2,0.25]"),
       "episodeConfigs[0].starTresholdIntervals[1]: must start at or above the end of the star before"},
      {WithEpisode(R"("id":"Chinese")", R"("id":"../Chinese")"),
       "episodeConfigs[0].id: must be a plain name of letters, digits, '_' or '-'"},
      {WithEpisode(R"("id":"Chinese")", R"("id":"Episodes/Chinese")"), "episodeConfigs[0].id: must be a plain name"},
      {WithEpisode(R"("id":"Chinese")", R"("id":"")"), "episodeConfigs[0].id: must be a plain name"},
      {WithEpisode(R"("id":"Chinese",)", ""), "episodeConfigs[0].id: is required"},
      {WithEpisode(R"("id":"Chinese")", R"("id":"Pizza")"), "episodeConfigs[0].id: names no packaged episode (\"Pizza\")"},
      {WithEpisode("", "", R"(,{"id":"Drinks","no":1})"),
       "episodeConfigs[1].no: is used by an earlier episode too (found 1)"},
      {WithEpisode("", "", R"(,{"id":"Drinks","no":2,"numLevels":0})"), "episodeConfigs[1].numLevels"},
      {R"({"version":"x:1","episodeConfigs":[]})", "episodeConfigs: must list at least one episode"},
      {R"({"version":"x:1"})", "episodeConfigs: must list at least one episode"},
      {R"({"episodeConfigs":{"id":"Chinese"}})", "episodeConfigs: has the wrong JSON type"},
      {R"({"episodeConfigs":[{"id":"Chinese"}],"notification_data":[{"fire_time_type":7,"fire_delay":1}]})",
       "notification_data[0].fire_time_type: must be from 0 to 2 (found 7)"},
      {R"({"episodeConfigs":[{"id":"Chinese"}],"notification_data":[{"fire_time_type":1,"fire_delay":-1}]})",
       "notification_data[0].fire_delay: must be at least 0 (found -1)"},
      {"[1,2]", "expected a JSON object, found array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Config::CheckedConfiguration checked = ReadConfiguration(c.text);
    // The next line reads through the problem, so a row that yields none has to end the test here.
    ASSERT_TRUE(checked.problem);
    EXPECT_TRUE(checked.problem->Describe().starts_with(c.problem)) << checked.problem->Describe();
  }
}

// The text puts no and minUnlocked before numLevels, and minUnlocked is out of range as well, yet
// numLevels is the one named. The order of problems is that of the check, not that of the keys in
// the text.
TEST(ConfigCheck, AllNegativeValuesAreRefusedAtTheFirstOfThem) {
  const char* text = R"({"episodeConfigs":[{"id":"Chinese","no":-1,"minUnlocked":-1,"numLevels":-19,
      "itemBasePrice":-1,"itemPriceIncrement":-1,"maxLockedOrderItem":-1,"orderDuration":-1,
      "rewardedWatchPercentTreshold":-1,"numCustomerInterval":[-5,-3],"starTresholdIntervals":[[-1,-1],[-1,-1],[-1,-1]],
      "itemCustomerRatioInterval":[-2,-1],"offerFrequency":-3}]})";
  const auto checked = ReadConfiguration(text);
  ASSERT_TRUE(checked.problem);
  EXPECT_EQ(checked.problem->Describe(), "episodeConfigs[0].numLevels: must be from 1 to 10000 (found -19)");
}

// One value is out of range in the first episode; the second has a price out of range and a string
// where a number belongs.
TEST(ConfigCheck, EveryProblemIsCollectedWithItsPathAndTheGameNamesTheFirst) {
  const std::string text = WithEpisode(R"("orderDuration":10.0)", R"("orderDuration":0.001)",
                                       R"(,{"id":"Drinks","no":2,"itemBasePrice":1e30,"numLevels":"x"})");
  const auto checked = ReadConfiguration(text);
  std::vector<std::string> paths;
  for (const auto& problem : checked.problems) paths.push_back(problem.path);
  // The wrong type leads although it sits in the second episode; the range problems follow in
  // episode order. The unreadable numLevels appears once, with no further range problem for the
  // same key.
  EXPECT_EQ(paths, (std::vector<std::string>{"episodeConfigs[1].numLevels", "episodeConfigs[0].orderDuration",
                                             "episodeConfigs[1].itemBasePrice"}));
  ASSERT_TRUE(checked.problem);
  EXPECT_EQ(checked.problem->path, checked.problems.front().path);
  // The first of the three problems is told in full and the other two are only counted.
  EXPECT_EQ(Config::DescribeProblems(checked.problems),
            "episodeConfigs[1].numLevels: has the wrong JSON type (and 2 more problems)");
  // At the edges of the bounds a configuration still passes.
  EXPECT_TRUE(ReadConfiguration(WithEpisode(R"("orderDuration":10.0)", R"("orderDuration":300)")).problems.empty());
  // Both ends belong to the range: 1 and 300 pass here, while 0.001 and 1000000 are refused above.
  EXPECT_TRUE(ReadConfiguration(WithEpisode(R"("orderDuration":10.0)", R"("orderDuration":1)")).problems.empty());
  EXPECT_TRUE(ReadConfiguration(WithEpisode(R"("itemBasePrice":10.0)", R"("itemBasePrice":1000)")).problems.empty());
}

TEST(ConfigCheck, ValidTextsPass) {
  // The arrays of another shape are [3,4,5], which has three values instead of two, and a star
  // table with one interval instead of three. Neither counts as a problem, unlike an array of the
  // right shape whose values are out of order.
  const std::string texts[] = {
      WithEpisode("", ""),
      // Missing keys keep their defaults, and arrays of another shape fall back to the defaults.
      R"({"episodeConfigs":[{"id":"Chinese"}]})",
      WithEpisode("[3,4]", "[3,4,5]"),
      WithEpisode("[[0.3,0.4],[0.55,0.65],[0.85,0.95]]", "[[0.3,0.4]]"),
      // Touching star ranges still ascend; a single customer count is an interval too.
      WithEpisode("[[0.3,0.4],[0.55,0.65],[0.85,0.95]]", "[[0.3,0.5],[0.5,0.5],[0.5,1.0]]"),
      WithEpisode("[3,4]", "[4,4]"),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto checked = ReadConfiguration(text);
    // The message is built only when the expectation fails, so the problem is not read through
    // when there is none.
    EXPECT_FALSE(checked.problem) << checked.problem->Describe();
  }
}

// No lookup is passed, so the ids in both copies are also held against the packaged episodes.
TEST(ConfigCheck, ThePackagedCopiesPass) {
  for (const char* path : {Config::GameConfigManager::kProductionCopy, Config::GameConfigManager::kDevelopmentCopy}) {
    SCOPED_TRACE(path);
    const auto text = platform::AppResources().LoadText(path);
    ASSERT_TRUE(text);
    const auto checked = ReadConfiguration(*text);
    EXPECT_FALSE(checked.problem) << checked.problem->Describe();
    // The check itself is content with one episode, so the number the game ships with needs its
    // own expectation.
    EXPECT_GE(checked.record.episodeConfigs.size(), 6u);
  }
}

// The given function takes the place of the default lookup instead of adding to it. Pizza, refused
// in the first test, passes here, and Chinese, accepted there, is refused.
TEST(ConfigCheck, TheBundleLookupCanBeGiven) {
  // An operator's tool may check a file against another content set.
  const auto onlyPizza = [](const std::string& id) { return id == "Pizza"; };
  EXPECT_FALSE(ReadConfiguration(R"({"episodeConfigs":[{"id":"Pizza"}]})", onlyPizza).problem);
  EXPECT_TRUE(ReadConfiguration(R"({"episodeConfigs":[{"id":"Chinese"}]})", onlyPizza).problem);
}

}  // namespace
