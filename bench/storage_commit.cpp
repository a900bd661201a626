// The cost of the end-of-frame commit when the game saves its data: one 20 kB JSON value per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// Appends episode entries until the text reaches 20000 bytes, then closes the array and the
// object, so the result is slightly longer than that. The variant shifts the money and each level:
// episode 14 gets level (14 + 1) % 15 = 0 with variant 1 and level 1 with variant 2.
std::string GameDataJson(int variant) {
  std::string json = "{\"userId\":\"b3c1\",\"money\":" + std::to_string(variant) + ".5,\"episodeProgresses\":[";
  for (int i = 0; json.size() < 20000; ++i) {
    json += (i ? "," : "") + std::string("{\"config\":{\"id\":\"Episode") + std::to_string(i) +
            "\",\"numLevels\":15},\"currentLevel\":" + std::to_string((i + variant) % 15) + "}";
  }
  return json + "]}";
}

struct BenchFolder {
  std::filesystem::path path;
  BenchFolder() {
    // mkdtemp writes the generated name over the six X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char name[] = "/tmp/quobble-bench-XXXXXX";
    path = ::mkdtemp(name);
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

void BM_CommitFrameWith20kJson(benchmark::State& state) {
  platform::log::SetStderrEnabled(false);
  // Declared before the store: locals are destroyed in reverse order, so the store goes first and
  // its folder is deleted after it.
  BenchFolder folder;
  auto store = platform::KeyValueStore::Open(folder.path / "store.db");
  const std::string values[2] = {GameDataJson(1), GameDataJson(2)};
  int frame = 0;
  for (auto _ : state) {
    // The index runs 0, 1, 0, 1, so each frame sets a text that differs from the one set the frame
    // before.
    store->SetString("game_data", values[frame++ & 1]);
    benchmark::DoNotOptimize(store->CommitIfDirty());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(values[0].size()));
}
BENCHMARK(BM_CommitFrameWith20kJson)->Unit(benchmark::kMicrosecond);

void BM_CommitFrameWithoutChanges(benchmark::State& state) {
  platform::log::SetStderrEnabled(false);
  BenchFolder folder;
  auto store = platform::KeyValueStore::Open(folder.path / "store.db");
  for (auto _ : state) benchmark::DoNotOptimize(store->CommitIfDirty());
}
BENCHMARK(BM_CommitFrameWithoutChanges)->Unit(benchmark::kNanosecond);

void BM_Flush(benchmark::State& state) {
  platform::log::SetStderrEnabled(false);
  BenchFolder folder;
  auto store = platform::KeyValueStore::Open(folder.path / "store.db");
  const std::string value = GameDataJson(1);
  for (auto _ : state) {
    store->SetString("game_data", value);
    store->Flush();
  }
}
BENCHMARK(BM_Flush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
