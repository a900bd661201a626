/*
 * Checks how configuration text becomes objects, and how a published version is weighed against
 * the running one. Episode texts are parsed and read back through getters that put defaults in
 * place of absent or malformed arrays, while the stored side keeps such an array absent, so that
 * writing gives null. The update checks call a static function whose results come back through
 * reference arguments, so the caller's starting values are part of the outcome. These tests need
 * neither a server nor a running app.
 */
#include <gtest/gtest.h>

#include "data/ConfigData.h"
#include "data/DataTestSupport.h"
#include "data/EpisodeConfig.h"
#include "data/GameConfigManager.h"
#include "platform/json/Json.h"

namespace {

using Config::EpisodeConfig;
using datatest::Episode;

// These values are what a file gets when it leaves the keys out. The offer indexes are worked out
// from numLevels and offerFrequency: 15 levels at frequency 3 give 2, 5, 8 and 11.
TEST(EpisodeConfig, MissingKeysKeepTheDefaults) {
  EpisodeConfig config = Episode(R"({"id":"Chinese"})");
  EXPECT_EQ(config.id(), "Chinese");
  EXPECT_EQ(config.no(), 0);
  EXPECT_EQ(config.minUnlocked(), 2);
  EXPECT_EQ(config.numLevels(), 15);
  EXPECT_FLOAT_EQ(config.itemBasePrice(), 10);
  EXPECT_FLOAT_EQ(config.itemPriceIncrement(), 1);
  EXPECT_EQ(config.maxLockedOrderItem(), 2);
  EXPECT_FLOAT_EQ(config.orderDuration(), 6);
  EXPECT_FLOAT_EQ(config.rewardedWatchPercentTreshold(), 0.7f);
  EXPECT_EQ(config.offerFrequency(), 3);
  EXPECT_EQ(config.offerIndexes(), (std::vector<int>{2, 5, 8, 11}));
}

// An array of the wrong length, a null, or a table with one bad row gives the whole default, not a
// partly filled array. In the third row [4] and [1,2,3] are both refused because a pair is needed,
// so the getters return {3, 5} and {1, 2.5}.
TEST(EpisodeConfig, MalformedArraysFallBackToTheDefaultTables) {
  const std::vector<std::vector<float>> defaultStars{{0.25f, 0.3f}, {0.5f, 0.6f}, {0.85f, 0.95f}};
  struct Case {
    const char* json;
    std::vector<int> customers;
    std::vector<float> ratio;
    bool defaultStarTable;
  };
  const Case cases[] = {
      {R"({"id":"a"})", {3, 5}, {1.0f, 2.5f}, true},
      {R"({"id":"a","numCustomerInterval":[4,6],"itemCustomerRatioInterval":[1.5,2],"starTresholdIntervals":[[0.1,0.2],[0.3,0.4],[0.5,0.6]]})",
       {4, 6}, {1.5f, 2.0f}, false},
      {R"({"id":"a","numCustomerInterval":[4],"itemCustomerRatioInterval":[1,2,3]})", {3, 5}, {1.0f, 2.5f}, true},
      {R"({"id":"a","numCustomerInterval":null,"starTresholdIntervals":[[0.1,0.2],[0.3,0.4]]})", {3, 5}, {1.0f, 2.5f},
       true},
      {R"({"id":"a","starTresholdIntervals":[[0.1,0.2],[0.3,0.4,0.5],[0.5,0.6]]})", {3, 5}, {1.0f, 2.5f}, true},
      {R"({"id":"a","starTresholdIntervals":[[0.1,0.2],null,[0.5,0.6]]})", {3, 5}, {1.0f, 2.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EpisodeConfig config = Episode(c.json);
    EXPECT_EQ(config.numCustomerInterval(), c.customers);
    EXPECT_EQ(config.itemCustomerRatioInterval(), c.ratio);
    if (c.defaultStarTable) {
      EXPECT_EQ(config.starTresholdIntervals(), defaultStars);
    } else {
      EXPECT_NE(config.starTresholdIntervals(), defaultStars);
    }
  }
}

// One bad element spoils the array: [3,"x"] does not become [3]. The getter answers with the
// default, the stored optional stays empty, and the report lists a wrong key, so a caller can tell
// bad input from a key left out.
TEST(EpisodeConfig, AnArrayOfTheWrongElementTypeIsTreatedAsAbsent) {
  platform::json::ReadReport report;
  EpisodeConfig config = EpisodeConfig::FromText(R"({"id":"a","numCustomerInterval":[3,"x"]})", &report);
  EXPECT_EQ(config.numCustomerInterval(), (std::vector<int>{3, 5}));
  EXPECT_FALSE(config.storedNumCustomerInterval().has_value());
  EXPECT_FALSE(report.wrongKeys.empty());
}

// The 99 written into the returned arrays must not show up in the next read. A default table
// shared between reads would let one caller change the tuning for the others.
TEST(EpisodeConfig, EachFallbackReadIsANewArray) {
  EpisodeConfig config = Episode(R"({"id":"a"})");
  auto first = config.numCustomerInterval();
  first[0] = 99;
  auto stars = config.starTresholdIntervals();
  stars[0][0] = 99;
  EXPECT_EQ(config.numCustomerInterval(), (std::vector<int>{3, 5}));
  EXPECT_FLOAT_EQ(config.starTresholdIntervals()[0][0], 0.25f);
}

// Indexes count from 0, start at frequency - 1 and go up by frequency, and the last level is left
// out. With 9 levels and frequency 3 the candidates are 2, 5 and 8, but 8 is the last level, so
// {2, 5} remains; with 10 levels 8 stays. Frequency 0 and level counts of 0 or less give an empty
// list.
TEST(EpisodeConfig, OfferIndexes) {
  struct Case {
    int levels, frequency;
    std::vector<int> indexes;
  };
  const Case cases[] = {
      {15, 3, {2, 5, 8, 11}}, {10, 3, {2, 5, 8}}, {9, 3, {2, 5}}, {10, 0, {}},
      {1, 3, {}},             {4, 1, {0, 1, 2}},  {0, 3, {}},     {-5, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.levels << " levels, every " << c.frequency);
    EpisodeConfig config = Episode(R"({"id":"a","numLevels":)" + std::to_string(c.levels) +
                                   R"(,"offerFrequency":)" + std::to_string(c.frequency) + "}");
    EXPECT_EQ(config.offerIndexes(), c.indexes);
  }
}

TEST(EpisodeConfig, WritesExactlyItsThirteenKeysWithAbsentArraysAsNull) {
  EpisodeConfig config = Episode(R"({"id":"Drinks","no":2,"numLevels":9,"itemBasePrice":12,"unknown":1})");
  const auto json = platform::json::ToJson(config);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // Comparing vectors checks the order as well as the names, so a new, renamed or moved key fails
  // here. The unknown key of the input must not come back.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "no", "minUnlocked", "numLevels", "itemBasePrice",
                                            "itemPriceIncrement", "maxLockedOrderItem", "orderDuration",
                                            "rewardedWatchPercentTreshold", "numCustomerInterval",
                                            "starTresholdIntervals", "itemCustomerRatioInterval", "offerFrequency"}));
  EXPECT_TRUE(json["numCustomerInterval"].is_null());
  EXPECT_TRUE(json["starTresholdIntervals"].is_null());
  EXPECT_TRUE(json["itemCustomerRatioInterval"].is_null());
  EXPECT_EQ(json["itemBasePrice"].get<double>(), 12.0);
  // 0.7f widened to double would print as 0.699999988..., so the writer has to pick the short
  // decimal text that belongs to the float.
  EXPECT_EQ(platform::json::Dump(json["rewardedWatchPercentTreshold"]), "0.7");
}

TEST(ConfigData, ReadsTheFileFormat) {
  Config::ConfigData config;
  auto report = platform::json::FromText(R"({
      "version": "release:12",
      "latest_version": {"android_version": "1.4", "android_status": 1, "ios_version": "1.5", "ios_status": 0},
      "episodeConfigs": [{"id": "B", "no": 2}, {"id": "A", "no": 1}],
      "notification_data": [{"notification_id": "n1", "title": "T", "text": "Body", "fire_time_type": 2,
                             "fire_delay": 24}],
      "extra": "ignored"})",
                                         config);
  ASSERT_TRUE(report.Clean()) << report.Describe();
  EXPECT_EQ(config.version, "release:12");
  ASSERT_TRUE(config.latest_version);
  EXPECT_EQ(config.latest_version->android_version, "1.4");
  EXPECT_EQ(config.latest_version->android_status, 1);
  EXPECT_EQ(config.latest_version->ios_version, "1.5");
  ASSERT_EQ(config.episodeConfigs.size(), 2u);
  EXPECT_EQ(config.episodeConfigs[0].id(), "B");
  ASSERT_TRUE(config.NotificationDatas);
  const auto& note = config.NotificationDatas->front();
  EXPECT_EQ(note.NotificationId, "n1");
  EXPECT_EQ(note.Title, "T");
  EXPECT_EQ(note.Body, "Body");
  EXPECT_EQ(note.FireTimeSettings, Config::FireTimeSettings::Hour);
  EXPECT_EQ(note.FireDelay, 24);
}

// A version is read as one decimal number, so 1.10 equals 1.1 and is below 1.9, and a comma is
// accepted as the point. An update is available when the target is greater than the app's version,
// and necessary when the status is 1 as well. If either text fails to parse, both flags stay
// false.
TEST(UpdateCheck, ComparesVersionsAsDecimalNumbers) {
  struct Case {
    const char* app;
    const char* android;
    int status;
    bool available, necessary;
    const char* target;
  };
  const Case cases[] = {
      {"1.3", "1.4", 1, true, true, "1.4"},
      {"1.3", "1.4", 0, true, false, "1.4"},
      {"1.3", "1.3", 1, false, false, "1.3"},
      {"1.3", "1.2.1", 1, false, false, "1.2.1"},  // unparsable target: nothing, but the text is given back
      {"1.3", "1.2", 1, false, false, "1.2"},
      {"1.9", "1.10", 1, false, false, "1.10"},  // 1.10 is lower than 1.9
      {"1.10", "1.9", 0, true, false, "1.9"},
      {"1,3", "1,4", 1, true, true, "1,4"},
      {"1.3", "", 1, false, false, ""},
      {"1.2.0", "1.4", 1, false, false, ""},  // an app version that does not parse ends the check at once
      // Whole parts of different lengths: compared as numbers, not as text.
      {"9.5", "10.0", 1, true, true, "10.0"},
      {"10.0", "9.5", 1, false, false, "9.5"},
      {"9.99", "10", 0, true, false, "10"},
      {"10", "9.99", 0, false, false, "9.99"},
      {"2", "10.1", 0, true, false, "10.1"},
      {"99.9", "100.0", 1, true, true, "100.0"},
      {"100.0", "99.9", 1, false, false, "99.9"},
      // Equal values written differently are equal: nothing to offer.
      {"1.4", "1.40", 1, false, false, "1.40"},
      {"01.4", "1.4", 1, false, false, "1.4"},
      {"1.4", "01.5", 1, true, true, "01.5"},
      // Fractions of different lengths on both sides of the point.
      {"1.05", "1.1", 0, true, false, "1.1"},
      {"1.1", "1.05", 0, false, false, "1.05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.app << " vs " << c.android);
    Config::LatestVersionData latest;
    latest.android_version = c.android;
    latest.android_status = c.status;
    // A mix-up of the platforms would show at once, because 9.9 would come back as the target.
    latest.ios_version = "9.9";
    bool available = false, necessary = false;
    std::string target;
    Config::GameConfigManager::CheckForUpdate(c.app, latest, false, available, necessary, target);
    EXPECT_EQ(available, c.available);
    EXPECT_EQ(necessary, c.necessary);
    EXPECT_EQ(target, c.target);
  }
}

TEST(UpdateCheck, UsesTheIosFieldsOnIosAndNothingWithoutALatestVersion) {
  Config::LatestVersionData latest;
  latest.android_version = "1.0";
  latest.ios_version = "2.0";
  latest.ios_status = 1;
  bool available = false, necessary = false;
  std::string target;
  // The app's 1.5 lies between the two platforms' versions, 1.0 and 2.0, so reading the wrong
  // field would turn the answer round.
  Config::GameConfigManager::CheckForUpdate("1.5", latest, true, available, necessary, target);
  EXPECT_TRUE(available);
  EXPECT_TRUE(necessary);
  EXPECT_EQ(target, "2.0");

  available = necessary = false;
  target.clear();
  Config::GameConfigManager::CheckForUpdate("1.5", std::nullopt, false, available, necessary, target);
  EXPECT_FALSE(available);
  EXPECT_EQ(target, "");
}

// 2.0 against 1.0 offers nothing, yet both flags stay true: the check raises flags and otherwise
// leaves them alone. Callers must start them at false.
TEST(UpdateCheck, NeverClearsFlagsTheCallerSet) {
  Config::LatestVersionData latest;
  latest.android_version = "1.0";
  bool available = true, necessary = true;
  std::string target;
  Config::GameConfigManager::CheckForUpdate("2.0", latest, false, available, necessary, target);
  EXPECT_TRUE(available);
  EXPECT_TRUE(necessary);
}

}  // namespace
