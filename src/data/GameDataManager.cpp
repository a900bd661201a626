/*
 * Drives the saved game from start-up to the end of the run. Initialize takes the configuration,
 * loads or makes the GameData record, removes current episodes without a bundle, lets
 * HandleProgress settle the current episode and then loads that episode's bundle. Later results
 * come in through LevelPassed and the money and offer methods, which change GameData or the
 * current episode. Their change events lead through SubscribeSave to RequestSave, which gathers
 * the changes of a frame into one SaveNow. OnInject has to come before Initialize, since a manager
 * still null there is simply done without.
 */
#include "data/GameDataManager.h"

#include <algorithm>

#include "data/GameConfigManager.h"
#include "data/PersistenceManager.h"
#include "data/PrefabManager.h"
#include "frame/Extensions.h"
#include "frame/LogManager.h"

void GameDataManager::OnInject(Config::GameConfigManager* configManager, PersistenceManager* persistenceManager,
                               PrefabManager* prefabManager) {
  _configManager = configManager;
  _persistenceManager = persistenceManager;
  _prefabManager = prefabManager;
}

void GameDataManager::Initialize() {
  // A second call would replace the record that others already hold and subscribe its events
  // again, so it stops here.
  if (_gameData) {
    LogManager::LogWarning(this, "already initialised");
    return;
  }
  _config = _configManager ? _configManager->ConfigData() : nullptr;
  if (!_config) {
    LogManager::LogError(this, "no configuration has been loaded; no episode can be started");
    // An empty configuration keeps _config non-null from here on. With no episodes in it
    // GetNextEpisodeConfig finds nothing, and HandleProgress sets _gameOver unless a stored
    // episode still has levels.
    _config = std::make_shared<Config::ConfigData>();
  }

  StoredRecord state = StoredRecord::Absent;
  std::unique_ptr<GameData> stored = _persistenceManager ? _persistenceManager->Load<GameData>(&state) : nullptr;
  _gameData = stored ? std::shared_ptr<GameData>(std::move(stored)) : std::make_shared<GameData>();
  SubscribeSave(_gameData->OnStateChanged);

  // Runs before the current episode is subscribed and its bundle loaded, so both steps below see
  // only an episode that can be loaded. Marking the state Repaired makes the shortened record get
  // written back.
  if (DropUnpackagedEpisodes()) state = StoredRecord::Repaired;

  _isUserDataLoaded = true;
  // Listeners run before HandleProgress, so episodeProgress may still be null or a finished
  // episode at this point.
  OnUserDataLoaded.Invoke();

  if (auto current = episodeProgress()) SubscribeSave(current->OnStateChanged);
  // A record read with values replaced is written back (its stored text has been kept aside), so the
  // next start reads it cleanly.
  if (state == StoredRecord::Repaired) RequestSave();
  HandleProgress();

  // Read again because HandleProgress may have appended a new episode. The bundle must be loaded
  // before OnPrefabDataLoaded tells the episode so.
  if (auto current = episodeProgress()) {
    if (_prefabManager) _prefabManager->LoadPrefabDataFor(current->episodeId());
    current->OnPrefabDataLoaded();
  }
}

// A stored current episode whose bundle is not packaged (an update renamed or removed it) could never
// be played: it is taken out, the stored text kept aside first, and the player goes on with the next
// episode the configuration names. Money and the episodes before it stay.
bool GameDataManager::DropUnpackagedEpisodes() {
  if (!_prefabManager) return false;
  std::string dropped;
  // Each pass removes the last episode and looks at the one before it, until one has a bundle or
  // none is left. With B and then C unpackaged at the end, C goes first and the message lists "C",
  // "B".
  while (auto current = episodeProgress()) {
    if (PrefabManager::HasBundleFor(current->episodeId())) break;
    dropped += (dropped.empty() ? "\"" : ", \"") + current->episodeId() + "\"";
    _gameData->RemoveLastEpisode();
  }
  if (dropped.empty()) return false;
  if (_persistenceManager)
    _persistenceManager->KeepStoredValue("game_data", "names episodes that are not packaged (" + dropped +
                                                          "); playing on with the next episode", true);
  return true;
}

void GameDataManager::HandleProgress() {
  if (!_gameData) return;
  auto current = episodeProgress();
  // A finished episode stays current when no next one is configured; only then, or when there is
  // no episode at all, is the game over.
  if (!current || !current->hasMoreLevels()) {
    if (auto next = GetNextEpisodeConfig()) {
      // The level total is taken before the new episode is added, so it covers just the episodes
      // already in the record.
      auto episode = std::make_shared<EpisodeProgressData>(*next, _gameData->GetTotalNumberOfLevels());
      SubscribeSave(episode->OnStateChanged);
      _gameData->AddNewEpisode(episode);
      // NextEpisodeId is asked after the add, when the new episode counts as started. With
      // episodes 1, 2 and 3 and 1 finished, 2 is added here and 3 is passed as the one to follow;
      // asked earlier, it would answer 2.
      episode->SetPrefabManager(_prefabManager.get(), NextEpisodeId());
      RequestSave();
      return;
    }
    _gameOver = true;
  }
  if (current) current->SetPrefabManager(_prefabManager.get(), NextEpisodeId());
}

std::optional<Config::EpisodeConfig> GameDataManager::GetNextEpisodeConfig() {
  if (!_config || !_gameData) return std::nullopt;
  auto& episodes = _config->episodeConfigs;
  // Sorts the shared configuration in place, so whoever else holds the record sees the new order,
  // and references into the list may then show another episode. Equal numbers keep their
  // configured order. Numbers 3, 1, 2 with 1 already started become 1, 2, 3, and 2 is returned.
  std::stable_sort(episodes.begin(), episodes.end(),
                   [](const Config::EpisodeConfig& a, const Config::EpisodeConfig& b) { return a.no() < b.no(); });
  const auto& started = _gameData->episodeProgresses();
  for (const auto& candidate : episodes) {
    const bool wasStarted = std::any_of(started.begin(), started.end(),
                                        [&](const auto& episode) { return episode->episodeId() == candidate.id(); });
    if (!wasStarted) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> GameDataManager::NextEpisodeId() {
  if (auto next = GetNextEpisodeConfig()) return next->id();
  return std::nullopt;
}

void GameDataManager::AddNewEpisode(std::shared_ptr<EpisodeProgressData> episode) {
  if (!_gameData || !episode) return;
  // Subscribed first, because the move on the next line leaves this pointer empty.
  SubscribeSave(episode->OnStateChanged);
  _gameData->AddNewEpisode(std::move(episode));
}

void GameDataManager::LevelPassed() {
  auto current = episodeProgress();
  if (!current) return;
  current->LevelPassed();
  // Asks the episode just played, before HandleProgress can make another one current.
  if (current->hasOfferNow()) _gameData->OfferSceneStateChanged(true);
  HandleProgress();
}

void GameDataManager::MoneyEarned(float amount) {
  if (_gameData) _gameData->MoneyAmountChanged(amount);
}

void GameDataManager::MoneySpent(float amount) {
  // Spending goes the same way as earning with the sign turned: an amount of 5 arrives as -5.
  if (_gameData) _gameData->MoneyAmountChanged(-amount);
}

void GameDataManager::OfferPresented() {
  if (_gameData) _gameData->OfferSceneStateChanged(false);
}

std::shared_ptr<LevelData> GameDataManager::GetLevelData() {
  auto current = episodeProgress();
  if (!current) {
    LogManager::LogError(this, "no current episode to make a level of");
    return nullptr;
  }
  // Each call makes a separate level with its own random draws, so a caller keeps the one it
  // plays.
  return std::make_shared<LevelData>(current);
}

VisualTemplate GameDataManager::GetEpisodeBackground() const {
  auto bundle = _prefabManager ? _prefabManager->GetLoadedPrefabData() : nullptr;
  return bundle ? bundle->background() : VisualTemplate();
}

std::shared_ptr<platform::render::Material> GameDataManager::GetPackageMaterial() const {
  auto bundle = _prefabManager ? _prefabManager->GetLoadedPrefabData() : nullptr;
  return bundle ? bundle->packageMaterial() : nullptr;
}

int GameDataManager::GetEpisodeAudioType() const {
  auto bundle = _prefabManager ? _prefabManager->GetLoadedPrefabData() : nullptr;
  return bundle ? bundle->audiotype() : 0;
}

std::shared_ptr<EpisodeProgressData> GameDataManager::episodeProgress() const {
  return _gameData ? _gameData->currentEpisodeProgress() : nullptr;
}

const std::vector<std::shared_ptr<EpisodeProgressData>>& GameDataManager::allPlayedEpisodes() const {
  // The method returns a reference, so the empty list has to outlive the call.
  static const std::vector<std::shared_ptr<EpisodeProgressData>> kNone;
  return _gameData ? _gameData->episodeProgresses() : kNone;
}

void GameDataManager::SubscribeSave(platform::Event<>& event) {
  _saveSubscriptions += event.Subscribe([this] { RequestSave(); });
}

void GameDataManager::RequestSave() {
  // The first change of a frame schedules the save and later ones stop here: three changes cost
  // one write, which takes the values as they stand when it runs.
  if (_willSaveNextFrame) return;
  // A routine cannot run on an inactive host; saving at once loses nothing.
  if (!isActiveAndEnabled()) {
    SaveNow();
    return;
  }
  _willSaveNextFrame = true;
  Extensions::InvokeNextFrame(this, [this] {
    // Cleared before saving, so a change raised from now on can schedule a save of its own.
    _willSaveNextFrame = false;
    SaveNow();
  });
}

void GameDataManager::SaveNow() {
  if (!_gameData || !_persistenceManager) return;
  LogManager::Log(this, "Save Game Data");
  _persistenceManager->Save(*_gameData);
}

void GameDataManager::OnDisable() {
  // The scheduled save dies with the deactivated host; write it now instead.
  if (_willSaveNextFrame) {
    _willSaveNextFrame = false;
    SaveNow();
  }
}

void GameDataManager::OnDestroy() {
  // Writes a save that is still waiting. If OnDisable has already run, the flag is down and
  // nothing is written twice.
  OnDisable();
  // The records may outlive this manager (others hold them); their changes no longer save.
  _saveSubscriptions.Clear();
}
