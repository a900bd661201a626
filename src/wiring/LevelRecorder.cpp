/*
 * Turns a run of the game into a CSV with one row per level that ended. Update finds the level
 * manager and subscribes to it; a level's start opens a row, its end fills in the result, and the
 * row then stays open while Watch follows the money and the truck. Finish writes it when the next
 * level starts, when the wait for one runs out or when the recorder is destroyed. It also counts
 * the rows, so the level limit works without a file.
 */
#include "wiring/LevelRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "data/EpisodeProgressData.h"
#include "data/GameData.h"
#include "data/GameDataManager.h"
#include "frame/LogManager.h"
#include "level/flow/LevelManager.h"
#include "platform/app/BuildCommit.h"
#include "platform/core/App.h"
#include "truck/OfferSlot.h"

namespace sim {

// The order must match the 17 values Finish writes and the 5 that Provenance adds.
// CarefulFirstEpisodeStars reads the stars by position, as the seventh column, so a column put
// before them breaks it.
const char* const kLevelCsvHeader =
    "episode,level,customers,items,delivered,wrong,stars,money_earned,doubled,money_after,offer_shown,"
    "foods_bought,rewarded_claimed,seconds,offer_cheapest,offer_dearest,money_at_truck,config_version,config_digest,"
    "game_version,game_commit,seed";

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

namespace {

// An empty result means the value was accepted. The whole text must be a number: 12x stops at the
// x, 0 is below one and an overflow sets the error, and each leaves the target as it was.
std::string CountFlag(const char* name, std::optional<long long>& target, const std::string& value) {
  long long n = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (error != std::errc() || end != value.data() + value.size() || n < 1)
    return fmt::format("{} takes a count from 1", name);
  target = n;
  return {};
}

}  // namespace

// The callbacks hold a reference to `options`, so it must outlive the parses.
void RegisterRecorderFlags(platform::LaunchParser& parser, RecorderOptions& options) {
  parser.Add({"--record-levels", "FILE", "write one CSV row per level played (the balance simulator's record)",
              [&options](const std::string& value) {
                if (value.empty()) return std::string("--record-levels takes a file");
                options.file = value;
                return std::string();
              }});
  parser.Add({"--stop-after-levels", "N", "end the run once N levels are played", [&options](const std::string& v) {
                return CountFlag("--stop-after-levels", options.stopAfterLevels, v);
              }});
  parser.Add({"--stop-after-episodes", "N", "end the run when an episode after the first N starts",
              [&options](const std::string& v) { return CountFlag("--stop-after-episodes", options.stopAfterEpisodes, v); }});
}

LevelRecorder* LevelRecorder::Start(const RecorderOptions& options) {
  platform::GameObject* go = platform::GameObject::Create("Level Recorder");
  platform::DontDestroyOnLoad(go);
  auto* recorder = go->AddComponent<LevelRecorder>();
  recorder->_options = options;
  if (options.file) {
    recorder->_out = std::fopen(options.file->c_str(), "w");
    if (!recorder->_out) {
      // The run goes on with _out null: no row is written, but levels are still counted and the
      // stop limits hold.
      LogManager::LogError(recorder, "cannot write the level record " + *options.file);
    } else {
      std::fprintf(recorder->_out, "%s\n", kLevelCsvHeader);
      std::fflush(recorder->_out);
    }
  }
  return recorder;
}

// The last money seen while the game data was there (the run's end takes it away first).
float LevelRecorder::Money() {
  GameDataManager* manager = _gameData.get();
  if (manager && manager->gameData()) _lastMoney = manager->gameData()->moneyAmount();
  return _lastMoney;
}

std::string LevelRecorder::Provenance() {
  GameDataManager* manager = _gameData.get();
  const auto config = manager ? manager->configData() : nullptr;
  const std::string version = config && config->version ? *config->version : std::string();
  const std::string digest = config ? config->digest : std::string();
  return fmt::format("{},{},{},{},{}", CsvField(version), digest, CsvField(QUOBBLE_VERSION),
                     CsvField(std::string(platform::BuildCommit())), _options.seed ? std::to_string(*_options.seed) : "");
}

void LevelRecorder::Update() {
  // Looking a manager up scans every object: only while it is missing (a scene loading).
  if (!_gameData) _gameData = platform::ObjectRef<GameDataManager>(platform::FindObjectOfType<GameDataManager>());
  if (!_level) {
    if (LevelManager* level = platform::FindObjectOfType<LevelManager>()) Follow(level);
  }
  Watch();
  // After the last episode's last level no level comes: the run is over (and so is a stuck one).
  if (_row && _row->ended && !_quitting &&
      platform::Time::timeAsDouble() - _row->startedAt - _row->seconds > kNoNextLevelSeconds) {
    // The row's seconds stop at the level's end, so the difference is the time since then: started
    // at 100, lasted 40, now 150 gives 10.
    LogManager::Log(this, fmt::format("no level started in the {} s after the last one ended; ending the run",
                                      kNoNextLevelSeconds));
    Finish();
    _quitting = true;
    platform::App::Current().Quit();
  }
}

void LevelRecorder::Follow(LevelManager* level) {
  _level = platform::ObjectRef<LevelManager>(level);
  level->OnLevelStarted.Add(this, [this] { LevelStarted(); });
  level->OnLevelEnded.Add(this, [this] { LevelEnded(); });
  // A level that started before the subscription would otherwise be missed. _level is set first
  // because LevelStarted reads it.
  if (level->startedLevel()) LevelStarted();
}

void LevelRecorder::LevelStarted() {
  // Closes the previous level's row before a new one replaces it. This can reach the level limit
  // and set _quitting, so the check for that comes after.
  Finish();
  LevelManager* level = _level.get();
  if (!level || !level->episodeProgress() || _quitting) return;
  const auto& progress = *level->episodeProgress();
  if (_firstEpisode < 0) _firstEpisode = progress.config().no();
  // With first episode 3 and a limit of 2, episodes 3 and 4 are played; the start of 5 quits
  // without opening a row.
  if (_options.stopAfterEpisodes && progress.config().no() - _firstEpisode >= *_options.stopAfterEpisodes) {
    _quitting = true;
    platform::App::Current().Quit();
    return;
  }
  Row row;
  row.episode = progress.config().no();
  row.level = progress.currentLevel();
  row.customers = static_cast<int>(level->orders().size());
  row.items = level->totalNoOrderItemsInLevel();
  row.startedAt = platform::Time::timeAsDouble();
  _row = row;
}

void LevelRecorder::LevelEnded() {
  LevelManager* level = _level.get();
  if (!_row || !level) return;
  Row& row = *_row;
  row.ended = true;
  row.delivered = level->orderItemsDropped();
  row.wrong = level->wrongItemsDropped();
  row.items = level->totalNoOrderItemsInLevel();
  const float progress = row.items > 0 ? static_cast<float>(row.delivered) / static_cast<float>(row.items) : 0.0f;
  if (level->levelData()) row.stars = LevelManager::StarCountFor(progress, level->levelData()->starTresholds());
  row.earned = level->earnedMoney();
  // The baseline from which Finish measures the money credited after the end.
  row.moneyAtEnd = row.highestMoney = Money();
  row.seconds = platform::Time::timeAsDouble() - row.startedAt;
  if (level->episodeProgress()) row.unlockedAtEnd = static_cast<int>(level->episodeProgress()->unlockedFoods().size());
}

// Between a level's end and the next start: the money credited (its highest point, before the
// truck spends any), the truck, the foods bought and the videos watched for them.
void LevelRecorder::Watch() {
  LevelManager* level = _level.get();
  if (!_row || !_row->ended || !level) return;
  Row& row = *_row;
  row.highestMoney = std::max(row.highestMoney, Money());
  // Money is sampled on every call, so a peak before spending is not lost; only the search for
  // offer slots is spaced out.
  _sinceOfferScan += platform::Time::unscaledDeltaTime();
  if (level->presentingOffer() && _sinceOfferScan >= kLookUpSeconds) {
    _sinceOfferScan = 0;
    row.offerShown = true;
    for (OfferSlot* slot : platform::FindObjectsOfType<OfferSlot>()) {
      const auto& offer = slot->offerItem();
      if (!offer || !offer->foodItem) continue;
      if (offer->isRewarded) {
        if (std::find(row.rewardedFoods.begin(), row.rewardedFoods.end(), offer->foodItem->id()) == row.rewardedFoods.end())
          row.rewardedFoods.push_back(offer->foodItem->id());
        continue;
      }
      // Here 0 means no priced offer seen yet; without that case the minimum would stay at 0.
      row.cheapestOffer = row.cheapestOffer == 0 ? offer->price : std::min(row.cheapestOffer, offer->price);
      row.dearestOffer = std::max(row.dearestOffer, offer->price);
    }
  }
  if (const auto& progress = level->episodeProgress()) {
    const auto& unlocked = progress->unlockedFoods();
    // With 4 foods unlocked at the level's end and 6 now, 2 were gained, those claimed by video
    // included. The maximum keeps the count from falling if the list shrinks.
    row.foodsBought = std::max(row.foodsBought, static_cast<int>(unlocked.size()) - row.unlockedAtEnd);
    // Recounted from zero on each pass, so no food is added twice.
    row.rewardedClaimed = 0;
    for (const std::string& food : row.rewardedFoods)
      row.rewardedClaimed += std::any_of(unlocked.begin(), unlocked.end(),
                                         [&food](const FoodUnlockData& u) { return u.foodId() == food; });
  }
}

void LevelRecorder::Finish() {
  // A level left before its end gives no row and does not count towards the limit.
  if (!_row || !_row->ended) {
    _row.reset();
    return;
  }
  // A last look before writing. If the level manager is gone it changes nothing, and the row keeps
  // what earlier calls gathered.
  Watch();
  Row& row = *_row;
  row.moneyAfter = Money();
  // Halfway between one payment and two: with 10 earned, a rise from 50 to 60 is below 15 and
  // counts as single, a rise to 70 as doubled.
  const bool doubled = row.earned > 0 && row.highestMoney - row.moneyAtEnd > row.earned * 1.5f;
  if (_out) {
    std::fprintf(_out, "%s\n",
                 fmt::format("{},{},{},{},{},{},{},{:.2f},{},{:.2f},{},{},{},{:.3f},{},{},{:.2f},{}", row.episode, row.level,
                             row.customers, row.items, row.delivered, row.wrong, row.stars, row.earned, doubled ? 1 : 0,
                             row.moneyAfter, row.offerShown ? 1 : 0, row.foodsBought, row.rewardedClaimed, row.seconds,
                             row.cheapestOffer, row.dearestOffer, row.offerShown ? row.highestMoney : 0.0f, Provenance())
                     .c_str());
    std::fflush(_out);
  }
  _row.reset();
  ++_rows;
  if (_options.stopAfterLevels && _rows >= *_options.stopAfterLevels && !_quitting) {
    _quitting = true;
    platform::App::Current().Quit();
  }
}

void LevelRecorder::OnDestroy() {
  // Must run while the file is open, or the last ended level would lose its row.
  Finish();
  if (_out) std::fclose(_out);
  _out = nullptr;
}

}  // namespace sim
