// The analytics sink and the pending notifications of a real run, read from outside as an operator
// would: with jq over analytics.jsonl and as JSON from notifications.json.
#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

#include "e2e/GameRunFixture.h"

namespace {

using platform::json::Json;

// Drives the game through the fixture's Run, then checks what it left in the data folder.
// ReadLines turns the sink into one Json per line, Param looks up a value by name inside an event,
// and Output captures what a shell command prints. The tests cover the order and types of a played
// level's events, a run whose SDK is unavailable, and the notifications scheduled at start. Each
// test must call Run before it reads the files.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
  std::vector<Json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line, nullptr, false));
  return lines;
}

// Parameters are stored as [name, value] pairs, so the lookup scans them and the first match wins.
// The pointer aims into the event, which must outlive it; null means the name is absent.
const Json* Param(const Json& event, const std::string& name) {
  for (const Json& p : event["params"])
    if (p[0] == name) return &p[1];
  return nullptr;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    ::pclose(pipe);
  }
  return out;
}

// The packaged configuration of this build's environment names the truck's notification so.
const std::string kTruckNotificationId =
    std::string(QUOBBLE_ENVIRONMENT) == "Production" ? "comeback_1d" : "dev_2m";

class AnalyticsRunTest : public e2e::GameRunFixture {};

TEST_F(AnalyticsRunTest, APlayedLevelLeavesItsEventsInOrderWithTheirTypesAndJqReadsThem) {
  Run("careful", 3000);
  const auto sink = data / "analytics.jsonl";
  ASSERT_TRUE(std::filesystem::exists(sink));
  if (std::system("command -v jq >/dev/null 2>&1") == 0) {
    // With -r jq prints each name bare on its own line, so "level_start\n" can match; 2>&1 brings
    // jq's own complaints into the text searched for "error".
    const std::string names = Output("jq -r .event '" + sink.string() + "' 2>&1");
    EXPECT_NE(names.find("level_start\n"), std::string::npos) << names;
    EXPECT_EQ(names.find("error"), std::string::npos) << names;
  } else {
    std::printf("jq is not installed: the sink is read with the JSON library only\n");
  }
  const auto events = ReadLines(sink);
  // -1 means not seen yet, since index 0 is a valid position. Only the first event of each kind is
  // kept.
  int start = -1, complete = -1;
  for (int i = 0; i < static_cast<int>(events.size()); ++i) {
    ASSERT_FALSE(events[i].is_discarded()) << "line " << i + 1;
    if (events[i]["event"] == "level_start" && start < 0) start = i;
    if (events[i]["event"] == "level_complete" && complete < 0) complete = i;
  }
  ASSERT_GE(start, 0);
  ASSERT_GT(complete, start) << "the level's start comes before its end";
  const Json& ended = events[complete];
  EXPECT_EQ(*Param(ended, "game_session_id"), *Param(events[start], "game_session_id"));
  EXPECT_TRUE(Param(ended, "level_index")->is_number_integer());
  EXPECT_TRUE(Param(ended, "money_gained")->is_number_integer());
  EXPECT_TRUE(Param(ended, "star_gained")->is_number_integer());
  EXPECT_TRUE(Param(ended, "current_money")->is_number_float());
  EXPECT_TRUE(Param(ended, "apps_flyer_id")->is_string()) << "the attribution id is known from the first level on";
  // The money the level paid shows in the money the next level starts with.
  for (int i = complete + 1; i < static_cast<int>(events.size()); ++i) {
    // A truck claim before the next level_start ends the search with no comparison made.
    if (events[i]["event"] == "truck_item_claim") break;
    if (events[i]["event"] != "level_start") continue;
    const double before = Param(events[start], "current_money")->get<double>();
    const double after = Param(events[i], "current_money")->get<double>();
    // With 100.0 before and 150.0 after, money_gained must be 50.
    EXPECT_EQ(static_cast<int>(after - before), Param(ended, "money_gained")->get<int>());
    break;
  }
}

TEST_F(AnalyticsRunTest, WithTheSdkUnavailableNothingIsWrittenAndTheLogSaysWhy) {
  const std::string log = Run("careful", 1500, "--analytics-sdk unavailable");
  // A missing file and an empty one both pass; the existence check comes first because file_size
  // throws on a missing file.
  EXPECT_FALSE(std::filesystem::exists(data / "analytics.jsonl") &&
               std::filesystem::file_size(data / "analytics.jsonl") > 0);
  EXPECT_NE(log.find("UnavailableOther"), std::string::npos);
  EXPECT_NE(log.find("Event Added to queue => level_start"), std::string::npos);
}

TEST_F(AnalyticsRunTest, AStartSchedulesTheConfiguredNotificationsAndReportsTheOneThatOpenedIt) {
  const std::string log = Run("", 600, "--opened-from-notification 'The food truck is in town'");
  std::ifstream in(data / "notifications.json");
  // A missing or malformed file gives a discarded value instead of an exception, and the array
  // check below then stops the test.
  const Json pending = Json::parse(in, nullptr, false);
  ASSERT_TRUE(pending.is_array());
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0]["title"], "Your counter misses you");
  EXPECT_EQ(pending[0]["channel"], "channel_id");
  bool reported = false;
  for (const Json& e : ReadLines(data / "analytics.jsonl"))
    if (e["event"] == "notification_app_open") reported = *Param(e, "notification_id") == kTruckNotificationId;
  EXPECT_TRUE(reported) << log;
}

}  // namespace
