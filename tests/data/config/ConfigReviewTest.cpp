// The operator's review: every problem of the game's check, and the warnings apart from them.
#include <gtest/gtest.h>

#include "data/ConfigReview.h"
#include "data/DataTestSupport.h"
#include "platform/resources/Resources.h"

namespace {

using Config::ConfigReview;
using Config::DescribeReview;
using Config::ReviewConfiguration;

// Two bundles: Chinese with seven foods, Drinks with two.
bool Bundled(const std::string& id) { return id == "Chinese" || id == "Drinks"; }
// The counts decide the offer warnings: with minUnlocked at 2, Chinese has 7 - 2 = 5 foods left to
// offer, Drinks 2 - 2 = 0. An empty result means that no count is known for the id.
std::optional<int> Foods(const std::string& id) {
  if (id == "Chinese") return 7;
  if (id == "Drinks") return 2;
  return std::nullopt;
}

// Gives an episode that the review passes without a word, with at most one piece of its text
// exchanged. Only the first match is replaced, so the piece must be long enough to be found in the
// right place. The values lean on each other: 12 levels with a truck every 3 leave room for
// offers, and the highest star bound of 0.95 is reached by the random range only from 0.85 up.
std::string Episode(const std::string& replace = "", const std::string& by = "") {
  std::string episode = R"({"id":"Chinese","no":1,"minUnlocked":2,"numLevels":12,"itemBasePrice":10.0,)"
                        R"("itemPriceIncrement":2.0,"maxLockedOrderItem":1,"orderDuration":10.0,)"
                        R"("rewardedWatchPercentTreshold":0.7,"numCustomerInterval":[3,4],)"
                        R"("starTresholdIntervals":[[0.3,0.4],[0.55,0.65],[0.85,0.95]],)"
                        R"("itemCustomerRatioInterval":[1.0,2.0],"offerFrequency":3})";
  if (!replace.empty()) {
    const auto at = episode.find(replace);
    // Without this check a misspelt piece would leave the episode unchanged, and the case would
    // test the plain one.
    EXPECT_NE(at, std::string::npos) << replace;
    if (at != std::string::npos) episode.replace(at, replace.size(), by);
  }
  return episode;
}

// Draws no warning: title and text are filled and the delay is short. With fire_time_type 2 the
// delay counts hours, as the table's 2400 shows: 2400 / 24 = 100 days.
const char* kNotification = R"({"notification_id":"n","title":"Come back","text":"Customers wait","fire_time_type":2,"fire_delay":6})";

// Both arguments are spliced in as raw JSON between the brackets, so a caller can pass several
// episodes joined by commas, or broken values.
std::string File(const std::string& episodes, const std::string& notifications = kNotification) {
  return R"({"version":"test:1","episodeConfigs":[)" + episodes + R"(],"notification_data":[)" + notifications + "]}";
}
// The file with more keys at its root (",\"key\":value").
std::string WithRoot(const std::string& file, const std::string& keys) { return file.substr(0, file.size() - 1) + keys + "}"; }

// Errors and warnings come back as one text. Only the careful player's test passes a probe.
std::string Review(const std::string& text, const Config::CarefulStarsProbe& probe = {}) {
  return DescribeReview(ReviewConfiguration(text, Bundled, Foods, probe));
}

// Each case compares the whole text of the review, so an extra line fails it just as a lacking one
// does.
TEST(ConfigReview, EachRuleGivesItsLine) {
  struct Case {
    std::string text;
    // The lines expected, each ending in a line break; empty when the review has nothing to say.
    std::string lines;
  };
  // Most cases change one value of the clean file, so that one rule speaks. Two episodes with the
  // same id get different numbers, since a repeated "no" is an error of its own. The text that is
  // not JSON takes its expected wording from ReadConfiguration, so the parser's message is not
  // fixed here. In the truck's prices, a wrong order is told of the pair, as 0.8 > 0.5 are both
  // within 0 to 10, while a number out of range is told of its own place, as 11 at [1].
  const Case cases[] = {
      {File(Episode()), ""},
      // The game's own check.
      {File(Episode(R"("numLevels":12)", R"("numLevels":0)")),
       // told once: no warning about the offers of a faulty episode
       "error: episodeConfigs[0].numLevels: must be from 1 to 10000 (found 0)\n"},
      {File(Episode(R"("id":"Chinese")", R"("id":"Noodles")")),
       "error: episodeConfigs[0].id: names no packaged episode (\"Noodles\")\n"},
      {File(Episode(), R"({"title":"a","text":"b","fire_time_type":7,"fire_delay":6})"),
       "error: notification_data[0].fire_time_type: must be from 0 to 2 (found 7)\n"},
      {File(Episode(), R"({"title":"a","text":"b","fire_time_type":1,"fire_delay":-5})"),
       "error: notification_data[0].fire_delay: must be at least 0 (found -5)\n"},
      {File(Episode(), R"({"title":"a","text":"b","fire_time_type":"hours","fire_delay":6})"),
       "error: notification_data[0].fire_time_type: has the wrong JSON type\n"},
      {R"({"episodeConfigs":[]})", "error: episodeConfigs: must list at least one episode\n"},
      {"{not json", "error: " + Config::ReadConfiguration("{not json").problem->what + "\n"},
      // Warnings: the game plays these.
      {File(Episode(R"("numLevels":12)", R"("numLevels":3)")),
       "warning: episodeConfigs[0].offerFrequency: the episode never offers a food: the truck comes after every 3 "
       "levels and the episode has 3\n"},
      {File(Episode(R"("id":"Chinese")", R"("id":"Drinks")")),
       "warning: episodeConfigs[0].minUnlocked: every food of the bundle \"Drinks\" (2) is unlocked from the start: "
       "the truck has nothing to offer\n"},
      {File(Episode("[0.3,0.4]", "[0.0,0.0]")),
       "warning: episodeConfigs[0].starTresholdIntervals[0]: a level that delivers nothing still earns a star: no "
       "level of the episode can be lost\n"},
      // At most 4 customers with 2 foods each: 8 foods, one of them locked before a truck, so 7/8.
      {File(Episode("[0.85,0.95]", "[0.9,1.0]")),
       "warning: episodeConfigs[0].starTresholdIntervals[2]: star 3 needs at least 0.9 of a level's foods, but the "
       "level before each truck asks for a locked food: at most 0.875 of its foods can be delivered there\n"},
      {File(Episode(), R"({"title":"","text":"b","fire_time_type":0,"fire_delay":6})"),
       "warning: notification_data[0].title: is empty: the notification shows no title\n"},
      {File(Episode(), R"({"title":"a","text":"b","fire_time_type":2,"fire_delay":2400})"),
       "warning: notification_data[0].fire_delay: fires 100 days after the game is left: later than a player who "
       "left still remembers it\n"},
      // What the game reads past without a word.
      {WithRoot(File(Episode(R"("orderDuration")", R"("orderDurationX":3,"orderDuration")")), R"(,"truk":{})"),
       "warning: episodeConfigs[0].orderDurationX: is not a key the game reads: it is ignored (misspelt?)\n"
       "warning: truk: is not a key the game reads: it is ignored (misspelt?)\n"},
      {File(Episode() + "," + Episode(R"("no":1)", R"("no":2)")),
       "warning: episodeConfigs[1].id: \"Chinese\" is the id of episodeConfigs[0] too: their saved progress is one\n"},
      {File(Episode("\"rewardedWatchPercentTreshold\":0.7", "\"rewardedWatchPercentTreshold\":50")),
       "warning: episodeConfigs[0].rewardedWatchPercentTreshold: is above 1 (found 50): no player watches that many "
       "videos between two trucks, so only the first offer is ever cheap\n"},
      {File(Episode(R"("itemBasePrice":10.0,"itemPriceIncrement":2.0)", R"("itemBasePrice":0,"itemPriceIncrement":0)")),
       "warning: episodeConfigs[0].itemBasePrice: and itemPriceIncrement are both 0: every food pays nothing, so the "
       "player never earns money\n"},
      // The truck's prices: known keys, bounded.
      {WithRoot(File(Episode()), R"(,"truck":{"cheapPriceFactor":[0.3,0.5],"dearPriceFactor":[0.6,0.9],"lastOfferRewarded":false})"),
       ""},
      {WithRoot(File(Episode()), R"(,"truck":{"cheapPriceFactor":[0.8,0.5],"dearPriceFactor":[1.0,11]})"),
       "error: truck.cheapPriceFactor: must be [min, max] with min <= max (found [0.8, 0.5])\n"
       "error: truck.dearPriceFactor[1]: must be from 0 to 10 (found 11)\n"},
      {WithRoot(File(Episode()), R"(,"truck":{"dearPriceFactor":[1.0]})"),
       "error: truck.dearPriceFactor: must be [min, max] (found 1 numbers)\n"},
  };
  // EXPECT lets the remaining cases run after a failure, and the printed text tells which case
  // failed.
  for (const Case& c : cases) EXPECT_EQ(Review(c.text), c.lines) << c.text;
}

// Puts faults into three episodes and a notification at once, to show that the review goes on
// after a wrong type as well as after a wrong value.
TEST(ConfigReview, EveryProblemIsNamedNotOnlyTheFirst) {
  auto second = Episode(R"("orderDuration":10.0)", R"("orderDuration":-1)");
  // Episode() exchanges one piece only, so the number is changed by hand; 6 is the length of the
  // piece "no":1 with its quotes. Left at 1, it would add an error for a repeated number.
  second.replace(second.find(R"("no":1)"), 6, R"("no":2)");
  // The third episode keeps number 1 and so clashes with the first. That the clash is still told
  // shows that the first episode's number counts although its numLevels cannot be read.
  const std::string text = File(Episode(R"("numLevels":12)", R"("numLevels":"twelve")") + "," + second + "," +
                                    Episode(R"("id":"Chinese")", R"("id":"../x")"),
                                R"({"title":"a","text":"b","fire_time_type":9,"fire_delay":-1})");
  const ConfigReview review = ReviewConfiguration(text, Bundled, Foods);
  // Only the errors are compared here; warnings of the same review are not looked at.
  std::vector<std::string> errors;
  for (const auto& e : review.errors) errors.push_back(e.Describe());
  // The order is part of the check: episodes by index, then notifications, and within the third
  // episode the id before the number.
  const std::vector<std::string> expected = {
      "episodeConfigs[0].numLevels: has the wrong JSON type",
      "episodeConfigs[1].orderDuration: must be from 1 to 300 (found -1)",
      "episodeConfigs[2].id: must be a plain name of letters, digits, '_' or '-'",
      "episodeConfigs[2].no: is used by an earlier episode too (found 1)",
      "notification_data[0].fire_time_type: must be from 0 to 2 (found 9)",
      "notification_data[0].fire_delay: must be at least 0 (found -1)",
  };
  EXPECT_EQ(errors, expected);
}

TEST(ConfigReview, AFirstEpisodeTooHardForACarefulPlayerIsAWarningAndIsOnlyPlayedWhenThereIsNoError) {
  int played = 0;
  // Counts its calls and answers 1.5 stars a level, which is below the 2 that the warning names.
  // The text it is given is not used.
  auto hard = [&played](std::string_view) -> std::optional<double> {
    ++played;
    return 1.5;
  };
  EXPECT_EQ(Review(File(Episode()), hard),
            "warning: episodeConfigs[0]: a careful player earns 1.50 stars a level on the first episode; a new "
            "player needs 2\n");
  EXPECT_EQ(played, 1);
  // An average of 2.4 is above 2, so the same file gives no warning.
  EXPECT_EQ(Review(File(Episode()), [](std::string_view) -> std::optional<double> { return 2.4; }), "");
  // An orderDuration of 0 is an error, so the probe must not be called and the count stays at 1.
  EXPECT_EQ(Review(File(Episode(R"("orderDuration":10.0)", R"("orderDuration":0)")), hard),
            "error: episodeConfigs[0].orderDuration: must be from 1 to 300 (found 0)\n");
  EXPECT_EQ(played, 1) << "a file the game refuses is not played";
}

TEST(ConfigReview, ThePackagedConfigurationsAreClean) {
  // The resources are shared by the whole process, so another test may have left them at a
  // different root; both the text and the review's own lookups should see the packaged files.
  platform::SetAppResourcesRoot(datatest::PackagedResources());
  for (const char* path : {"Configs/config", "Configs/config_development"}) {
    const auto text = platform::AppResources().LoadText(path);
    ASSERT_TRUE(text) << path;
    // Bundle and food lookups are left to their defaults here, unlike in the tests above, which
    // pass Bundled and Foods.
    const ConfigReview review = ReviewConfiguration(*text);
    // An empty description means no warnings either, so a packaged file must be more than merely
    // playable.
    EXPECT_EQ(DescribeReview(review), "") << path;
  }
}

}  // namespace
