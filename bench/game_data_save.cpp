// The cost of saving the game data of a player who has finished all six shipped episodes: the JSON
// text alone, then with the store's end-of-frame commit, then with a flush to disk; and of reading it
// back at start: the depth-limited parse beside the library's own recursive one, then the whole load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/ConfigData.h"
#include "data/GameData.h"
#include "data/PersistenceManager.h"
#include "platform/device/DataFolder.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Store.h"

namespace {

struct BenchFolder {
  std::filesystem::path path;
  BenchFolder() {
    char name[] = "/tmp/quobble-bench-XXXXXX";
    path = ::mkdtemp(name);
    platform::device::SetDataFolderOverride(path);
    platform::OpenStore(path);
  }
  ~BenchFolder() {
    platform::CloseStore();
    platform::device::SetDataFolderOverride({});
    std::filesystem::remove_all(path);
  }
};

// Every shipped episode played to its end, with every food bought in its offers and offered before.
std::unique_ptr<GameData> FinishedGame() {
  Config::ConfigData config;
  platform::json::FromText(platform::AppResources().LoadText("Configs/config").value_or("{}"), config);
  auto game = std::make_unique<GameData>();
  for (const auto& episodeConfig : config.episodeConfigs) {
    auto episode = std::make_shared<EpisodeProgressData>(episodeConfig, game->GetTotalNumberOfLevels());
    game->AddNewEpisode(episode);
    auto foods = std::make_shared<FoodList>();
    for (int i = 0; i < 7; ++i) {
      foods->push_back(std::make_shared<FoodItem>(episodeConfig.id() + "_food_" + std::to_string(i), "Food", Picture(),
                                                  Picture(), VisualTemplate(), VisualTemplate()));
    }
    episode->UseFoodItems(foods);
    for (int level = 1; level <= episodeConfig.numLevels(); ++level) {
      episode->LevelPassed();
      if (episode->hasOfferNow()) {
        episode->FirstThreeOffered();
        for (const auto& food : *foods)
          if (food->locked()) {
            episode->FoodUnlocked(food->id());
            break;
          }
      }
      episode->DidWatchRewarded();
    }
    game->MoneyAmountChanged(1234.5f);
  }
  return game;
}

void BM_GameDataJson(benchmark::State& state) {
  platform::log::SetStderrEnabled(false);
  BenchFolder folder;
  auto game = FinishedGame();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = platform::json::ToText(*game);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GameDataJson)->Unit(benchmark::kMicrosecond);

// What a save costs within the game: the text into the store, then the commit at the end of the frame.
void BM_GameDataSaveAndCommit(benchmark::State& state) {
  platform::log::SetStderrEnabled(false);
  BenchFolder folder;
  auto game = FinishedGame();
  PersistenceManager persistence(false);
  for (auto _ : state) {
    game->MoneyAmountChanged(1);  // a different value each frame, as in play
    persistence.Save(*game);
    benchmark::DoNotOptimize(platform::Store().CommitIfDirty());
  }
}
BENCHMARK(BM_GameDataSaveAndCommit)->Unit(benchmark::kMicrosecond);

// The same followed by a flush to disk (checkpoint and sync), as at an in-place level reload.
void BM_GameDataSaveAndFlush(benchmark::State& state) {
  platform::log::SetStderrEnabled(false);
  BenchFolder folder;
  auto game = FinishedGame();
  PersistenceManager persistence(false);
  for (auto _ : state) {
    game->MoneyAmountChanged(1);
    persistence.Save(*game);
    persistence.SaveToDisk();
  }
}
BENCHMARK(BM_GameDataSaveAndFlush)->Unit(benchmark::kMicrosecond);

// The parse every stored value and configuration goes through: a non-recursive tree builder with
// the depth limit.
void BM_GameDataParseLimited(benchmark::State& state) {
  platform::log::SetStderrEnabled(false);
  BenchFolder folder;
  const std::string text = platform::json::ToText(*FinishedGame());
  for (auto _ : state) {
    platform::json::Json value;
    platform::json::ReadReport report;
    benchmark::DoNotOptimize(platform::json::ParseText(text, value, report));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GameDataParseLimited)->Unit(benchmark::kMicrosecond);

// For comparison: the library's recursive parser without a limit.
void BM_GameDataParseUnlimited(benchmark::State& state) {
  platform::log::SetStderrEnabled(false);
  BenchFolder folder;
  const std::string text = platform::json::ToText(*FinishedGame());
  for (auto _ : state) benchmark::DoNotOptimize(platform::json::Json::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GameDataParseUnlimited)->Unit(benchmark::kMicrosecond);

// The load at start: parse, fill the record, bring its values into range.
void BM_GameDataLoad(benchmark::State& state) {
  platform::log::SetStderrEnabled(false);
  BenchFolder folder;
  PersistenceManager persistence(false);
  persistence.Save(*FinishedGame());
  for (auto _ : state) benchmark::DoNotOptimize(persistence.Load<GameData>());
}
BENCHMARK(BM_GameDataLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
