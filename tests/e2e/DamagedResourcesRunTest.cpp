// The game on a copied resources folder with one file damaged or missing: content the game cannot
// be played without ends the run with exit code 1 and one line naming the file; content it can do
// without is said once and play goes on (a claim animation that cannot play ends at once, so the
// levels move on).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "e2e/GameProcess.h"
#include "wiring/Splash.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Store.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadWholeFile;

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The warning and error lines (a message may run over several lines; only its first has a level).
std::vector<std::string> Complaints(const std::string& said) {
  std::vector<std::string> out;
  for (const std::string& line : e2e::Lines(said))
    if (line.starts_with("ERROR ") || line.starts_with("WARNING ")) out.push_back(line);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// Takes every event out of an animation file's clips: it still reads, but no clip ever reaches its end.
void StripEvents(const fs::path& file) {
  auto json = platform::json::Json::parse(ReadWholeFile(file));
  for (auto& [name, clip] : json["clips"].items()) clip.erase("events");
  fs::remove(file);
  std::ofstream(file, std::ios::binary) << json.dump();
}

// Cuts the file to `keep` bytes (half when not given); a new file, so the copy's source stays whole.
void Truncate(const fs::path& file, std::size_t keep = 0) {
  const std::string bytes = ReadWholeFile(file);
  fs::remove(file);
  std::ofstream(file, std::ios::binary) << bytes.substr(0, keep ? keep : bytes.size() / 2);
}

class DamagedResourcesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderrEnabled(false);
    base = testing_support::MakeTempFolder("quobble-damaged");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base, ec);
  }

  // A run on a fresh copy of the resources after `damage`, on a data folder with only the agreement;
  // returns the exit code and leaves stderr in `said`.
  int Run(const std::function<void(const fs::path&)>& damage, int frames, std::string& said) {
    std::error_code ec;
    fs::remove_all(base / "resources", ec);
    fs::remove_all(base / "data", ec);
    fs::copy(fs::path(QUOBBLE_BINARY_DIR) / "resources/", base / "resources", fs::copy_options::recursive);
    damage(base / "resources");
    platform::OpenStore(base / "data");
    platform::Store().SetInt(Splash::kUserAgreementKey, 1);
    platform::CloseStore();
    const pid_t game = e2e::SpawnProcess(
        {e2e::GameBinary().string(), "--headless", "--verbose", "--offline", "--env", "production", "--bot", "careful", "--frames",
         std::to_string(frames), "--data-dir", (base / "data").string()},
        base / "err.txt", {"QUOBBLE_RESOURCES=" + (base / "resources").string()});
    const int code = e2e::WaitProcess(game, std::chrono::seconds(180));
    said = ReadWholeFile(base / "err.txt");
    return code;
  }

  fs::path base;
};

TEST_F(DamagedResourcesRunTest, ContentTheGameCannotBePlayedWithoutEndsTheRunWithOneLineNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* named;  // the file the line names
  };
  const Case cases[] = {
      {"a truncated packaged configuration", [](const fs::path& r) { Truncate(r / "Configs/config.json"); },
       "Configs/config.json"},
      {"no packaged configuration", [](const fs::path& r) { fs::remove(r / "Configs/config.json"); },
       "Configs/config.json"},
      {"a truncated bundle of the first episode", [](const fs::path& r) { Truncate(r / "EpisodePrefabs/Chinese.json"); },
       "EpisodePrefabs/Chinese.json"},
      {"no bundle of the first episode", [](const fs::path& r) { fs::remove(r / "EpisodePrefabs/Chinese.json"); },
       "EpisodePrefabs/Chinese.json"},
      {"a truncated catalogue", [](const fs::path& r) { Truncate(r / "Catalogue/PrefabManager.json"); },
       "Catalogue/PrefabManager.json"},
      {"no catalogue", [](const fs::path& r) { fs::remove(r / "Catalogue/PrefabManager.json"); },
       "Catalogue/PrefabManager.json"},
      {"an empty resources folder",
       [](const fs::path& r) {
         fs::remove_all(r);
         fs::create_directory(r);
       },
       "Configs/config.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string said;
    EXPECT_EQ(Run(c.damage, 3000, said), 1);
    const auto complaints = Complaints(said);
    ASSERT_EQ(complaints.size(), 1u) << Joined(complaints);
    EXPECT_TRUE(complaints[0].starts_with("ERROR The game cannot")) << complaints[0];
    EXPECT_NE(complaints[0].find(c.named), std::string::npos) << complaints[0];
    EXPECT_EQ(said.find("level ended"), std::string::npos) << "nothing was played";
  }
}

TEST_F(DamagedResourcesRunTest, ContentTheGameCanDoWithoutIsSaidOnceAndPlayGoesOn) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    std::vector<std::string> once;  // parts of the lines said, each exactly once
  };
  const Case cases[] = {
      {"a truncated claim animation", [](const fs::path& r) { Truncate(r / "Animations/Popups/MoneyClaim.json"); },
       {"Animations/Popups/MoneyClaim", "the claim animation cannot play"}},
      {"a truncated customer body animation", [](const fs::path& r) { Truncate(r / "Animations/Characters/Body.json"); },
       {"Animations/Characters/Body"}},
      {"a truncated music file", [](const fs::path& r) { Truncate(r / "Audio/Music/Episode_Chinese.ogg", 300); },
       {"Audio/Music/Episode_Chinese"}},
      {"no ads file", [](const fs::path& r) { fs::remove(r / "Configs/ads.json"); }, {"Configs/ads is missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string said;
    EXPECT_EQ(Run(c.damage, 8000, said), 0);
    const auto complaints = Complaints(said);
    EXPECT_EQ(complaints.size(), c.once.size()) << Joined(complaints);
    for (const std::string& part : c.once) EXPECT_EQ(CountOf(Joined(complaints), part), 1) << part;
    // The levels move on: the first level and a good part of the next ones are played and won.
    EXPECT_GE(CountOf(said, "level ended with"), 3) << "the game is stuck";
    EXPECT_GE(CountOf(said, "tapped claim"), 3);
  }
}

// Every animation the flow waits on or the screen shows, damaged in turn: truncated (it does not read)
// or with its events taken out (it reads, but its end never comes). Each is said once at most, and
// the levels, their claims and the truck go on.
struct DamagedClip {
  const char* file;
  bool stripEvents;
  std::vector<std::string> once;  // parts of the lines said, each exactly once
  int frames = 12000;             // long enough for three levels at the damage's pace
};

class DamagedClipRunTest : public DamagedResourcesRunTest, public ::testing::WithParamInterface<DamagedClip> {};

TEST_P(DamagedClipRunTest, PlayGoesOn) {
  const DamagedClip& clip = GetParam();
  std::string said;
  EXPECT_EQ(Run(
                [&clip](const fs::path& r) {
                  if (clip.stripEvents) StripEvents(r / clip.file);
                  else Truncate(r / clip.file);
                },
                clip.frames, said),
            0);
  const auto complaints = Complaints(said);
  EXPECT_EQ(complaints.size(), clip.once.size()) << Joined(complaints);
  for (const std::string& part : clip.once) EXPECT_EQ(CountOf(Joined(complaints), part), 1) << part;
  EXPECT_GE(CountOf(said, "level ended with"), 3) << "the game is stuck";
  EXPECT_GE(CountOf(said, "tapped claim"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    EveryController, DamagedClipRunTest,
    ::testing::Values(
        DamagedClip{"Animations/Popups/SuccessEntrance.json", false,
                    {"Animations/Popups/SuccessEntrance", "the success entrance cannot play"}},
        DamagedClip{"Animations/Popups/SuccessEntrance.json", true, {"the success entrance did not end by itself"}},
        DamagedClip{"Animations/Popups/MoneyClaim.json", true, {"the claim animation did not end by itself"}},
        // Each customer then waits out the exit's time-out: a longer run for the same levels.
        DamagedClip{"Animations/Characters/Body.json", true, {"a customer's exit animation did not end by itself"},
                    30000},
        DamagedClip{"Animations/Characters/Face.json", false, {"Animations/Characters/Face"}},
        DamagedClip{"Animations/Package/Bag.json", false, {"Animations/Package/Bag"}},
        DamagedClip{"Animations/Package/Bag.json", true, {"the bag's creation animation did not end by itself"}},
        DamagedClip{"Animations/Register/CashRegister.json", false, {"Animations/Register/CashRegister"}},
        DamagedClip{"Animations/Stars/Star.json", false, {"Animations/Stars/Star"}},
        DamagedClip{"Animations/Stars/Sparkle.json", false, {"Animations/Stars/Sparkle"}},
        DamagedClip{"Animations/Stars/MoneyText.json", false, {"Animations/Stars/MoneyText"}},
        DamagedClip{"Animations/Stars/BagBurst.json", false, {"Animations/Stars/BagBurst"}},
        DamagedClip{"Truck/Truck.json", false, {"Truck/Truck"}},
        DamagedClip{"Truck/Platform.json", false, {"Truck/Platform"}}),
    [](const ::testing::TestParamInfo<DamagedClip>& info) {
      std::string name;
      for (const char c : std::string(info.param.file))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      return name + (info.param.stripEvents ? "WithoutEvents" : "Truncated");
    });

}  // namespace
