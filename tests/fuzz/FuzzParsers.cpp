// Feeds the configuration check, the stored-data readers and the ad deployment values with the seed corpus, generated hostile
// inputs and deterministic mutations of the corpus, and aborts on the first broken promise: no crash (the
// sanitizer build watches memory and overflow), no parse error that quotes stored text, no record
// taken over or loaded with a value no play can produce.
//
//   fuzz_parsers --corpus DIR [--runs N] [--seed S]
//
// N mutated inputs follow the seeds (default 2000; QUOBBLE_FUZZ_RUNS, when set, wins over --runs);
// the same seed gives the same inputs, so a failure can be replayed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ads/AdSettings.h"
#include "data/ConfigCheck.h"
#include "data/GameData.h"
#include "data/PersistenceManager.h"
#include "data/Settings.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdMediation.h"
#include "platform/storage/Store.h"

namespace {

// Marks text that stands for a player's id in the seeds: it must never reach a parse error.
constexpr const char* kSecretMark = "SECRETMARK";

[[noreturn]] void Broken(const std::string& promise, const std::string& input) {
  std::fprintf(stderr, "fuzz_parsers: %s\ninput (%zu bytes): %s\n", promise.c_str(), input.size(),
               input.substr(0, 400).c_str());
  std::abort();
}

void Expect(bool held, const std::string& promise, const std::string& input) {
  if (!held) Broken(promise, input);
}

void FuzzJson(const std::string& input) {
  platform::json::Json value;
  platform::json::ReadReport report;
  if (platform::json::ParseText(input, value, report)) {
    // What parses writes out as text that parses back to the same value.
    const std::string text = platform::json::Dump(value);
    platform::json::Json again;
    Expect(platform::json::ParseText(text, again, report), "dumped JSON parses again", input);
    Expect(platform::json::Dump(again) == text, "dumped JSON is stable", input);
  } else {
    Expect(!report.error.empty(), "a failed parse says why", input);
    if (input.find(kSecretMark) != std::string::npos)
      Expect(report.error.find(kSecretMark) == std::string::npos, "a parse error quotes no text", input);
  }
}

void FuzzConfiguration(const std::string& input) {
  const auto plainBundles = [](const std::string& id) { return id == "Chinese" || id == "Drinks" || id == "SeaFood"; };
  const Config::CheckedConfiguration checked = Config::ReadConfiguration(input, plainBundles);
  if (checked.problem) return;
  Expect(!checked.record.episodeConfigs.empty(), "a configuration taken over lists an episode", input);
  for (const auto& episode : checked.record.episodeConfigs) {
    Expect(episode.numLevels() >= 1 && episode.numLevels() <= Config::kMaxLevelsPerEpisode, "numLevels in range",
           input);
    Expect(episode.offerFrequency() >= 1, "offerFrequency at least 1", input);
    Expect(episode.orderDuration() >= Config::kMinOrderSeconds && episode.orderDuration() <= Config::kMaxOrderSeconds,
           "orderDuration of seconds to minutes", input);
    Expect(episode.itemBasePrice() >= 0 && episode.itemBasePrice() <= Config::kMaxItemPrice, "itemBasePrice in range",
           input);
    Expect(episode.itemPriceIncrement() >= 0 && episode.itemPriceIncrement() <= Config::kMaxItemPrice,
           "itemPriceIncrement in range", input);
    Expect(plainBundles(episode.id()), "the id names a bundle", input);
    const auto customers = episode.numCustomerInterval();
    Expect(customers[0] >= 1 && customers[0] <= customers[1] && customers[1] <= Config::kMaxCustomersPerLevel,
           "customer interval in range", input);
    const auto stars = episode.starTresholdIntervals();
    for (std::size_t i = 0; i < 3; ++i) {
      Expect(stars[i][0] >= 0 && stars[i][0] <= stars[i][1] && stars[i][1] <= 1, "star range within [0, 1]", input);
      if (i > 0) Expect(stars[i][0] >= stars[i - 1][1], "star ranges ascend", input);
    }
    Expect(episode.offerIndexes().size() < static_cast<std::size_t>(episode.numLevels()), "offers fit the levels",
           input);
  }
}

void FuzzStoredData(PersistenceManager& persistence, const std::string& input) {
  auto& store = platform::Store();
  store.DeleteAll();
  store.SetString("game_data", input);
  store.SetString("settings", input);

  StoredRecord state = StoredRecord::Absent;
  std::unique_ptr<GameData> game = persistence.Load<GameData>(&state);
  Expect(state != StoredRecord::Absent, "stored text is found", input);
  Expect(store.GetString("game_data") == input, "loading changes nothing stored", input);
  if (state != StoredRecord::Read) {
    Expect(store.GetString("game_data_unreadable") == input, "replaced text is kept aside exactly", input);
  }
  if (game) {
    Expect(game->moneyAmount() >= 0, "money not negative", input);
    Expect(game->GetTotalNumberOfLevels() >= 0, "the level total does not overflow", input);
    for (const auto& episode : game->episodeProgresses()) {
      if (!episode) continue;
      Expect(episode->currentLevel() >= 1 && episode->currentLevel() <= episode->levelCount() + 1, "level in range",
             input);
      Expect(episode->numOfPrevLevels() >= 0, "previous levels not negative", input);
      Expect(episode->totalLevelIndex() >= 1, "the level number does not overflow", input);
      Expect(episode->levelCount() >= 1 && episode->levelCount() <= Config::kMaxLevelsPerEpisode,
             "the stored level count in range", input);
    }
    // What was loaded saves as text that loads back without anything to repair.
    persistence.Save(*game);
    StoredRecord again = StoredRecord::Absent;
    persistence.Load<GameData>(&again);
    Expect(again == StoredRecord::Read, "a saved record reads back cleanly", store.GetString("game_data"));
  }
  persistence.Load<Settings>(&state);
}

// Kept values have their shapes, and no line about the file quotes what it held (the key is a secret).
void FuzzAdSettings(const std::string& input) {
  bool quoted = false;
  const int sink = platform::log::AddSink([&](platform::log::Level, std::string_view line) {
    if (line.find(kSecretMark) != std::string_view::npos) quoted = true;
  });
  const Ads::AdSettings settings = Ads::AdSettings::Parse(input, "fuzz/ads.json");
  platform::log::RemoveSink(sink);
  Expect(settings.sdkKey.empty() || platform::sdk::IsValidSdkKey(settings.sdkKey), "a kept key has its shape", input);
  Expect(settings.androidRewardedUnitId.empty() || platform::sdk::IsValidAdUnitId(settings.androidRewardedUnitId),
         "a kept unit id has its shape", input);
  Expect(settings.iosRewardedUnitId.empty() || platform::sdk::IsValidAdUnitId(settings.iosRewardedUnitId),
         "a kept unit id has its shape", input);
  Expect(!quoted, "no log line quotes the ad settings' text", input);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The hostile shapes too large to keep as files.
std::vector<std::string> GeneratedSeeds() {
  const std::string million = std::string(1000000, '[') + std::string(1000000, ']');
  return {
      R"({"userId":)" + million + R"(,"money":1})",
      R"({"version":"x:1","episodeConfigs":[{"id":"Chinese","numLevels":)" + million + "}]}",
      std::string(1000000, '{'),
      "[" + std::string(200000, '"') + "]",
  };
}

// One mutation of `text`, drawn from `random`; `other` is another seed to splice from.
std::string Mutate(std::string text, const std::string& other, std::mt19937& random) {
  static const std::vector<std::string> kTokens = {
      "0", "-1", "1", "2147483647", "-2147483648", "2147483648", "1e309", "-0.0", "null", "true", "\"\"", "\"x\"",
      "[", "]", "{", "}", ",", ":", "\"", "\\", "\\u0000", "\\ud800", "[[[[[[[[", "{\"a\":", "\xff", "/", "..",
  };
  auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const int rounds = 1 + static_cast<int>(pick(4));
  for (int round = 0; round < rounds; ++round) {
    const std::size_t at = pick(text.size() + 1);
    switch (pick(6)) {
      case 0:  // flip a bit
        if (!text.empty()) text[std::min(at, text.size() - 1)] ^= static_cast<char>(1 << pick(8));
        break;
      case 1:  // drop a run
        text.erase(std::min(at, text.size()), pick(16));
        break;
      case 2:  // insert a token
        text.insert(at, kTokens[pick(kTokens.size())]);
        break;
      case 3: {  // replace a number by a token
        const auto digit = text.find_first_of("0123456789", at);
        if (digit != std::string::npos) {
          const auto end = text.find_first_not_of("0123456789.eE+-", digit);
          text.replace(digit, (end == std::string::npos ? text.size() : end) - digit, kTokens[pick(8)]);
        }
        break;
      }
      case 4: {  // splice in a piece of another seed
        const std::size_t from = pick(other.size() + 1);
        text.insert(at, other.substr(from, pick(64)));
        break;
      }
      default:  // duplicate a run
        if (at < text.size()) text.insert(at, text.substr(at, pick(32)));
        break;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path corpus;
  long runs = 2000;
  unsigned seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--corpus") {
      corpus = argv[i + 1];
    } else if (flag == "--runs") {
      runs = std::atol(argv[i + 1]);
    } else if (flag == "--seed") {
      seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    } else {
      std::fprintf(stderr, "fuzz_parsers: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  // The environment wins over the flag, so the registered test can be made to run longer.
  if (const char* fromEnvironment = std::getenv("QUOBBLE_FUZZ_RUNS")) runs = std::atol(fromEnvironment);
  std::vector<std::string> seeds;
  if (!corpus.empty()) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) seeds.push_back(ReadFile(file));
  }
  if (seeds.empty()) {
    std::fprintf(stderr, "fuzz_parsers: no seeds (give --corpus DIR)\n");
    return 2;
  }
  const std::size_t keptSeeds = seeds.size();

  // A private data folder: the stored-data path runs against a real store, and new records take a
  // device id from there.
  char folder[] = "/tmp/quobble-fuzz-XXXXXX";
  if (!::mkdtemp(folder)) return 2;
  platform::log::SetStderrEnabled(false);
  platform::device::SetDataFolderOverride(folder);
  platform::OpenStore(folder);
  PersistenceManager persistence(false);

  auto feed = [&](const std::string& input) {
    FuzzJson(input);
    FuzzConfiguration(input);
    FuzzStoredData(persistence, input);
    FuzzAdSettings(input);
  };
  for (const auto& input : seeds) feed(input);
  for (const auto& input : GeneratedSeeds()) feed(input);

  std::mt19937 random(seed);
  for (long run = 0; run < runs; ++run) {
    const std::string& base = seeds[random() % keptSeeds];
    const std::string& other = seeds[random() % keptSeeds];
    feed(Mutate(base, other, random));
  }

  platform::CloseStore();
  platform::device::SetDataFolderOverride({});
  std::filesystem::remove_all(folder);
  std::printf("fuzz_parsers: %zu seeds and %ld mutated inputs, every promise held\n", keptSeeds + GeneratedSeeds().size(),
              runs);
  return 0;
}
