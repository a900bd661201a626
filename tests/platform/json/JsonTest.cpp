/*
 * Checks the JSON layer that saves and loads records. A record lists its members once in
 * JsonFields, and that list serves both writing and reading. Reading changes an existing object in
 * place and returns a report, which separates text that holds no usable record from single members
 * of the wrong type. Most tests build a record, read text into it and compare its members, or its
 * rewritten text, with what is expected. The rest cover number formatting, nesting depth, error
 * messages and values that JSON cannot express.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace json = platform::json;

// Saved as its number: Hour is written as 2, and the text "Hour" is refused on reading.
enum class FireTimeType { Second = 0, Minute = 1, Hour = 2 };

struct Switches {
  bool music = true;
  bool effects = true;
  bool vibration = true;
  bool notification = true;

  // The visitor gets each key with a reference to the member, so the same function can write the
  // value or fill it. The order of the calls is the order of the keys in the text.
  template <class Fields>
  void JsonFields(Fields& field) {
    field("music", music);
    field("effects", effects);
    field("vibration", vibration);
    field("notification", notification);
  }
};

struct Unlock {
  // The -1 is what remains when the key is missing or has the wrong type.
  int offerIndex = -1;
  std::string foodId;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("offerIndex", offerIndex);
    field("foodId", foodId);
  }
};

// A record with private members under other JSON names, one unsaved member and a constructor that
// is not the default one, as saved records have.
class Progress {
 public:
  explicit Progress(int firstLevel) : currentLevel_(firstLevel) {}

  int currentLevel_;
  std::vector<std::string> offeredFoods_;
  std::vector<Unlock> unlocks_;
  std::optional<std::string> lastAskedVersion_;
  std::optional<std::vector<int>> customerInterval_;
  // Null is possible at two levels: for the whole list and for a single inner list. Both differ
  // from an empty list.
  std::optional<std::vector<std::optional<std::vector<float>>>> starIntervals_;
  std::shared_ptr<Switches> switches_;
  float money_ = 0;
  double precise_ = 0.25;
  std::int8_t small_ = 0;
  std::uint32_t count_ = 0;
  FireTimeType unit_ = FireTimeType::Minute;
  std::map<std::string, int> counters_;
  // Left out of JsonFields, so it is neither written nor read.
  int unsaved_ = 99;

 private:
  // Lets the JSON code reach the private constructor and the private field list.
  friend struct platform::json::Access;
  // Parse starts from this constructor, so a record made from text without a usable level begins
  // at level 1.
  Progress() : Progress(1) {}

  template <class Fields>
  void JsonFields(Fields& field) {
    // The key strings are the saved format, not the member names: unlocks_ is stored as
    // unlockedFoods. Renaming a member is harmless, but changing a key makes the value in existing
    // text go unread.
    field("currentLevel", currentLevel_);
    field("offeredFoods", offeredFoods_);
    field("unlockedFoods", unlocks_);
    field("lastAskedUpdateVersion", lastAskedVersion_);
    field("numCustomerInterval", customerInterval_);
    field("starTresholdIntervals", starIntervals_);
    field("switches", switches_);
    field("money", money_);
    field("precise", precise_);
    field("small", small_);
    field("count", count_);
    field("fire_time_type", unit_);
    field("counters", counters_);
  }
};

TEST(Json, WritesCompactTextInMemberOrder) {
  Switches switches;
  switches.music = false;
  EXPECT_EQ(json::ToText(switches), R"({"music":false,"effects":true,"vibration":true,"notification":true})");

  Progress progress(3);
  progress.unit_ = FireTimeType::Hour;
  progress.money_ = 0.7f;
  EXPECT_EQ(json::ToText(progress),
            R"({"currentLevel":3,"offeredFoods":[],"unlockedFoods":[],"lastAskedUpdateVersion":null,)"
            R"("numCustomerInterval":null,"starTresholdIntervals":null,"switches":null,"money":0.7,)"
            R"("precise":0.25,"small":0,"count":0,"fire_time_type":2,"counters":{}})");
}

TEST(Json, NumbersAreWrittenAsTheyRead) {
  struct Case {
    float value;
    const char* text;
  };
  // A float must be written with the digits a float needs. Widened to double, 0.7f would print as
  // 0.699999988 and so on. Whole values keep a decimal point, and the last row is the largest
  // finite float.
  for (const Case& c : std::vector<Case>{{10.0f, "10.0"}, {0.7f, "0.7"}, {12.5f, "12.5"}, {-0.1f, "-0.1"},
                                         {1e-7f, "1e-07"}, {3.4028235e38f, "3.4028235e+38"}}) {
    EXPECT_EQ(json::Dump(json::ToJson(c.value)), c.text);
    // No row holds -1, so a value that was never filled in cannot pass as a match.
    float back = -1;
    EXPECT_TRUE(json::FromText(c.text, back).Clean());
    EXPECT_EQ(back, c.value) << c.text;
  }
}

TEST(Json, FullRecordRoundTrips) {
  Progress saved(7);
  saved.offeredFoods_ = {"burger", "cola"};
  saved.unlocks_ = {{0, "burger"}, {-1, "fries"}};
  saved.lastAskedVersion_ = "1.4";
  saved.customerInterval_ = std::vector<int>{3, 5};
  // One filled inner list and one null, to show that the null survives as an absent list.
  saved.starIntervals_ = {{std::vector<float>{0.25f, 0.3f}, std::nullopt}};
  saved.switches_ = std::make_shared<Switches>(Switches{false, true, false, true});
  saved.money_ = 1234.56f;
  saved.precise_ = 0.1;
  saved.small_ = -8;
  // Above 2147483647, the largest signed 32-bit value, so a detour through int would damage it.
  saved.count_ = 4000000000u;
  saved.unit_ = FireTimeType::Second;
  saved.counters_ = {{"a", 1}, {"b", 2}};
  saved.unsaved_ = 5;
  const std::string text = json::ToText(saved);

  Progress loaded(1);
  auto report = json::FromText(text, loaded);
  EXPECT_TRUE(report.Clean()) << report.Describe();
  // Writing the loaded record again compares all listed members at once. The checks after it look
  // at members directly, in case writing and reading share the same mistake.
  EXPECT_EQ(json::ToText(loaded), text);
  EXPECT_EQ(loaded.unlocks_[1].foodId, "fries");
  EXPECT_EQ(loaded.money_, 1234.56f);
  EXPECT_EQ(loaded.count_, 4000000000u);
  EXPECT_EQ(loaded.unsaved_, 99) << "members that are not listed are not read";
}

TEST(Json, MissingKeysKeepConstructorValuesAndUnknownKeysAreIgnored) {
  Progress progress(4);
  progress.offeredFoods_ = {"from-constructor"};
  progress.switches_ = std::make_shared<Switches>();
  // Differs from the default of true, so a reader that replaced the object with a new Switches
  // would be noticed.
  progress.switches_->effects = false;

  // Keys match by exact case: MONEY counts as unknown, and money stays 5 instead of becoming 9.
  auto report = json::FromText(
      R"({"money":5,"offeredFoods":["loaded"],"switches":{"music":false},"removedLongAgo":{"x":1},"MONEY":9})",
      progress);
  EXPECT_TRUE(report.Clean()) << report.Describe();
  EXPECT_EQ(progress.currentLevel_, 4);
  EXPECT_EQ(progress.money_, 5.0f);
  EXPECT_EQ(progress.offeredFoods_, (std::vector<std::string>{"from-constructor", "loaded"}))
      << "a collection the constructor made receives the loaded elements";
  EXPECT_FALSE(progress.switches_->music);
  EXPECT_FALSE(progress.switches_->effects) << "a nested record is filled in place";
  EXPECT_TRUE(progress.switches_->vibration);
}

TEST(Json, WrongTypesKeepTheValueAndAreReportedByKey) {
  struct Case {
    const char* text;
    const char* wrongKey;
  };
  // The numbers fail for different reasons: 3.5 is not whole, 1e12 does not fit an int, 200 is
  // above the int8 limit of 127, -1 has no unsigned value and 1e40 exceeds the float range. Null
  // is wrong here too, since an int cannot be absent. The reported path uses brackets for list
  // positions and a dot for map keys, as in counters.b.
  const std::vector<Case> cases = {
      {R"({"currentLevel":"3"})", "currentLevel"},
      {R"({"currentLevel":3.5})", "currentLevel"},
      {R"({"currentLevel":true})", "currentLevel"},
      {R"({"currentLevel":null})", "currentLevel"},
      {R"({"currentLevel":1e12})", "currentLevel"},
      {R"({"small":200})", "small"},
      {R"({"count":-1})", "count"},
      {R"({"money":"12"})", "money"},
      {R"({"money":1e40})", "money"},
      {R"({"fire_time_type":"Hour"})", "fire_time_type"},
      {R"({"offeredFoods":"burger"})", "offeredFoods"},
      {R"({"offeredFoods":["burger",7]})", "offeredFoods[1]"},
      {R"({"unlockedFoods":[{"offerIndex":0,"foodId":"a"},3]})", "unlockedFoods[1]"},
      {R"({"numCustomerInterval":[3,"five"]})", "numCustomerInterval[1]"},
      {R"({"starTresholdIntervals":[[0.2,0.3],[0.5,"x"]]})", "starTresholdIntervals[1][1]"},
      {R"({"switches":[true]})", "switches"},
      {R"({"counters":{"a":1,"b":"two"}})", "counters.b"},
      {R"({"lastAskedUpdateVersion":14})", "lastAskedUpdateVersion"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Progress progress(2);
    progress.offeredFoods_ = {"kept"};
    progress.customerInterval_ = std::vector<int>{1, 2};
    // The text covers all listed members, so one comparison shows that nothing moved. For
    // ["burger", 7] even the good first element must not be added to "kept".
    const std::string before = json::ToText(progress);
    auto report = json::FromText(c.text, progress);
    // A wrong member is reported, but the text itself was still a readable record.
    EXPECT_FALSE(report.Failed());
    EXPECT_EQ(report.wrongKeys, std::vector<std::string>{c.wrongKey});
    EXPECT_NE(report.Describe().find(c.wrongKey), std::string::npos);
    EXPECT_EQ(json::ToText(progress), before) << "nothing changes, not even part of a collection";
  }

  // A wrong member does not stop its neighbours from being read.
  Progress progress(2);
  // A wrong member inside a list element costs just that member: the element is kept with
  // offerIndex at -1. An element that is no object at all, as in the cases above, rejects the
  // whole list.
  auto report = json::FromText(R"({"currentLevel":"x","unlockedFoods":[{"offerIndex":"y","foodId":"b"}],"money":3})",
                               progress);
  EXPECT_EQ(report.wrongKeys, (std::vector<std::string>{"currentLevel", "unlockedFoods[0].offerIndex"}));
  EXPECT_EQ(progress.money_, 3.0f);
  ASSERT_EQ(progress.unlocks_.size(), 1u);
  EXPECT_EQ(progress.unlocks_[0].offerIndex, -1);
  EXPECT_EQ(progress.unlocks_[0].foodId, "b");
}

TEST(Json, ValuesThatFitAreRead) {
  Progress progress(2);
  progress.lastAskedVersion_ = "1.2";
  progress.switches_ = std::make_shared<Switches>();
  // These sit at the edges of what is accepted: 3.0 is whole and so fits an int, -128 is the
  // lowest int8 and 4294967295 the highest uint32. An integer is also fine for a float member.
  auto report = json::FromText(
      R"({"currentLevel":3.0,"small":-128,"count":4294967295,"fire_time_type":1,"money":12,)"
      R"("lastAskedUpdateVersion":null,"switches":null,"starTresholdIntervals":[null,[1,2]]})",
      progress);
  EXPECT_TRUE(report.Clean()) << report.Describe();
  EXPECT_EQ(progress.currentLevel_, 3);
  EXPECT_EQ(progress.small_, -128);
  EXPECT_EQ(progress.count_, 4294967295u);
  EXPECT_EQ(progress.unit_, FireTimeType::Minute);
  EXPECT_EQ(progress.money_, 12.0f);
  EXPECT_FALSE(progress.lastAskedVersion_.has_value()) << "null empties an absent-able member";
  EXPECT_EQ(progress.switches_, nullptr);
  ASSERT_TRUE(progress.starIntervals_.has_value());
  ASSERT_EQ(progress.starIntervals_->size(), 2u);
  EXPECT_FALSE((*progress.starIntervals_)[0].has_value());
  EXPECT_EQ((*progress.starIntervals_)[1], (std::vector<float>{1, 2}));
}

TEST(Json, ParseMakesARecordFromItsConstructor) {
  json::ReadReport report;
  // A bad member does not prevent a result: the record is returned with the constructor's value
  // for it, and the report names the key.
  auto progress = json::Parse<Progress>(R"({"money":2.5,"currentLevel":"bad"})", report);
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->currentLevel_, 1) << "the private default constructor's value";
  EXPECT_EQ(progress->money_, 2.5f);
  EXPECT_EQ(report.wrongKeys, std::vector<std::string>{"currentLevel"});
  // Empty text gives no object at all, unlike the wrong member above.
  EXPECT_FALSE(json::Parse<Progress>("", report).has_value());
  EXPECT_TRUE(report.Failed());
}

TEST(Json, TextThatHoldsNoRecordFillsNothing) {
  // Four kinds of input: blank text, broken JSON, valid JSON whose top level is not an object, and
  // a string with the byte 0xff, which is not valid UTF-8.
  const std::vector<std::string> texts = {"", "   \n", "{", "{\"money\":}", "not json", "null", "[]", "42",
                                          "\"text\"", std::string("{\"a\":\"\xff\"}")};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    Progress progress(6);
    auto report = json::FromText(text, progress);
    EXPECT_TRUE(report.Failed());
    EXPECT_FALSE(report.Describe().empty());
    EXPECT_EQ(progress.currentLevel_, 6);
  }
}

TEST(Json, NestingDeeperThanTheLimitIsRefusedWithoutRecursion) {
  // Builds the openers one level at a time and adds all closers at the end. Depth 2 with braces
  // around 1 gives {"k":{"k":1}}.
  auto nested = [](int depth, char open, char close, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open == '{' ? "{\"k\":" : std::string(1, open);
    text += inner;
    text += std::string(static_cast<std::size_t>(depth), close);
    return text;
  };
  struct Case {
    std::string name;
    std::string text;
    bool parses;
  };
  // The first four rows pin the limit from both sides. The million-level rows would risk running
  // out of stack if each level cost a call. In the last row the brackets are string content, and
  // the escaped quote must not end the string early, so none of them count as nesting.
  const Case cases[] = {
      {"arrays at the limit", nested(json::kMaxDepth, '[', ']', "1"), true},
      {"objects at the limit", nested(json::kMaxDepth, '{', '}', "1"), true},
      {"arrays one deeper", nested(json::kMaxDepth + 1, '[', ']', "1"), false},
      {"objects one deeper", nested(json::kMaxDepth + 1, '{', '}', "1"), false},
      {"a million arrays", nested(1000000, '[', ']', ""), false},
      {"a million objects", nested(1000000, '{', '}', "null"), false},
      {"a million unclosed arrays", std::string(1000000, '['), false},
      {"brackets inside a string", "{\"userId\":\"" + std::string(100000, '[') + "\\\"[\"}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::Json value;
    json::ReadReport report;
    EXPECT_EQ(json::ParseText(c.text, value, report), c.parses) << report.error;
    // The reason matters, not just the refusal: the unclosed arrays would be rejected for their
    // missing closers anyway, and this shows that the depth stopped them first.
    if (!c.parses) {
      EXPECT_NE(report.error.find("nests"), std::string::npos) << report.error;
    }
  }
  // A record read from deep text fills nothing.
  Progress progress(6);
  EXPECT_TRUE(json::FromText("{\"currentLevel\":" + nested(100000, '[', ']', "") + "}", progress).Failed());
  EXPECT_EQ(progress.currentLevel_, 6);
}

TEST(Json, ParsedValuesKeepOrderDuplicatesAndKinds) {
  json::Json value;
  json::ReadReport report;
  ASSERT_TRUE(json::ParseText(R"({"b":[1,-2,3.5,"x",true,null,{}],"a":{"c":[]},"b":18446744073709551615})", value,
                              report))
      << report.error;
  // The repeated key keeps its first place but takes the last value. That value is the largest
  // unsigned 64-bit integer, and its digits would be rounded if it passed through a double.
  EXPECT_EQ(json::Dump(value), R"({"b":18446744073709551615,"a":{"c":[]}})") << "the last of a repeated key wins";
  ASSERT_TRUE(json::ParseText(R"([1,-2,3.5,"x",true,null,{"k":[[]]}])", value, report));
  EXPECT_EQ(json::Dump(value), R"([1,-2,3.5,"x",true,null,{"k":[[]]}])");
  // A complete value followed by more text is refused as a whole, and comments are not accepted as
  // JSON.
  EXPECT_FALSE(json::ParseText("[1] [2]", value, report)) << "trailing text is not one value";
  EXPECT_FALSE(json::ParseText("[1] // comment", value, report));
}

TEST(Json, ParseErrorsNameThePositionButNotTheText) {
  const std::vector<std::string> texts = {
      R"({"userId":"5f0c-secret-id)",       // a string never closed
      R"({"userId":"5f0c-secret-id"x})",    // text after a value
      R"({"userId":5f0c-secret-id})",       // a broken literal
      "{\"userId\":\"5f0c-secret-id\x01\"}",  // a control character
      R"({"userId":"5f0c-secret-id\q"})",   // a bad escape
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    json::Json value;
    json::ReadReport report;
    ASSERT_FALSE(json::ParseText(text, value, report));
    EXPECT_EQ(report.error.find("secret"), std::string::npos) << report.error;
    EXPECT_EQ(report.error.find("5f0c"), std::string::npos) << report.error;
    // All the texts are a single line, so the line is 1 throughout. The byte offset is given as
    // well, which lets the place be found without quoting the record.
    EXPECT_NE(report.error.find("line 1, column"), std::string::npos) << report.error;
    EXPECT_NE(report.error.find("(byte "), std::string::npos) << report.error;
  }
}

TEST(Json, WritingNeverThrows) {
  // The byte 0xff is not valid UTF-8. Writing must still produce text, with the other member
  // intact.
  Unlock unlock{1, std::string("bad \xff utf-8")};
  std::string text;
  EXPECT_NO_THROW(text = json::ToText(unlock));
  EXPECT_NE(text.find("\"offerIndex\":1"), std::string::npos);

  Progress progress(1);
  // JSON has no form for NaN, so it is written as null.
  progress.money_ = std::numeric_limits<float>::quiet_NaN();
  EXPECT_NE(json::ToText(progress).find("\"money\":null"), std::string::npos);
}

}  // namespace
