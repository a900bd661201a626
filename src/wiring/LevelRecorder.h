#pragma once
// The balance simulator's view of a run: one CSV row per level played (`--record-levels FILE`),
// written as the next level starts or the run ends, and the end of the run once enough levels or
// episodes are played (`--stop-after-levels N`, `--stop-after-episodes N`) or when no level follows
// the last one (the game is played through, or the run is stuck). It only watches the
// level, the game data and the truck; the player is the bot, acting by input.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/LaunchOptions.h"
#include "platform/core/Engine.h"

class GameDataManager;
class LevelManager;

namespace sim {

struct RecorderOptions {
  std::optional<std::string> file;      // --record-levels FILE
  std::optional<long long> stopAfterLevels;    // --stop-after-levels N
  std::optional<long long> stopAfterEpisodes;  // --stop-after-episodes N
  std::optional<std::uint64_t> seed;           // the run's --seed, written into every row
  bool Wanted() const { return file || stopAfterLevels || stopAfterEpisodes; }
};

// Adds --record-levels, --stop-after-levels and --stop-after-episodes; `options` outlives the parses.
void RegisterRecorderFlags(platform::LaunchParser& parser, RecorderOptions& options);

// The CSV's first line. After the level's own columns, each row says what played it: the
// configuration's "version" and digest (of the text the game took over, so a refused file shows as
// the packaged one's), the game's version and commit, and the seed.
extern const char* const kLevelCsvHeader;
// Text quoted for a CSV field when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

class LevelRecorder : public platform::Component {
 public:
  static LevelRecorder* Start(const RecorderOptions& options);

  void Update() override;
  void OnDestroy() override;

 private:
  struct Row {
    int episode = 0, level = 0, customers = 0, items = 0, delivered = 0, wrong = 0, stars = 0;
    float earned = 0, moneyAtEnd = 0, highestMoney = 0, moneyAfter = 0;
    bool ended = false, offerShown = false;
    int unlockedAtEnd = 0, foodsBought = 0, rewardedClaimed = 0;
    int cheapestOffer = 0, dearestOffer = 0;  // the truck's bought offers' prices, 0 without a truck
    std::vector<std::string> rewardedFoods;   // the foods offered for a video
    double startedAt = 0, seconds = 0;
  };

  void Follow(LevelManager* level);
  void LevelStarted();
  void LevelEnded();
  void Watch();
  void Finish();
  float Money();
  // The columns naming the configuration, the game and the seed.
  std::string Provenance();
  static constexpr float kLookUpSeconds = 0.25f;
  // Longer than any level-end, truck visit and next level's start take.
  static constexpr int kNoNextLevelSeconds = 120;

  RecorderOptions _options;
  std::FILE* _out = nullptr;
  platform::ObjectRef<LevelManager> _level;
  platform::ObjectRef<GameDataManager> _gameData;
  std::optional<Row> _row;
  long long _rows = 0;
  int _firstEpisode = -1;
  bool _quitting = false;
  float _lastMoney = 0;
  float _sinceOfferScan = kLookUpSeconds;
};

}  // namespace sim
