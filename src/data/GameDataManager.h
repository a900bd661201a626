#pragma once
// Owns the saved game data for the whole run: loads it (or makes a fresh one) at start-up, settles
// the current episode and starts the next when one is finished, applies level results and money
// changes, and saves the whole record on the frame after any change, once however many changes the
// frame made.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigData.h"
#include "data/GameData.h"
#include "data/LevelData.h"
#include "data/PrefabManager.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace Config {
class GameConfigManager;
}
class PersistenceManager;

class GameDataManager : public platform::Component {
 public:
  void OnInject(Config::GameConfigManager* configManager, PersistenceManager* persistenceManager,
                PrefabManager* prefabManager);

  // Called once by the loading routine, after the configuration is in.
  void Initialize();
  // Starts the next episode when there is none or the current one is finished.
  void HandleProgress();
  // The configuration of the episode to start next, in ascending `no`, skipping those started.
  std::optional<Config::EpisodeConfig> GetNextEpisodeConfig();

  // Appends an episode started from outside the game's own progress (the debug options) as the
  // current one; its changes are saved like the others'.
  void AddNewEpisode(std::shared_ptr<EpisodeProgressData> episode);
  // The configuration record in use; nullptr before Initialize.
  std::shared_ptr<Config::ConfigData> configData() const { return _config; }

  void LevelPassed();
  void MoneyEarned(float amount);
  // The caller checks that the money suffices.
  void MoneySpent(float amount);
  void OfferPresented();
  std::shared_ptr<LevelData> GetLevelData();

  // From the loaded content bundle; empty when none is loaded.
  VisualTemplate GetEpisodeBackground() const;
  std::shared_ptr<platform::render::Material> GetPackageMaterial() const;
  // The episode music's number among the sound identifiers; 0 (none) without a bundle.
  int GetEpisodeAudioType() const;

  PrefabManager* prefabManager() const { return _prefabManager.get(); }
  // nullptr until Initialize.
  GameData* gameData() const { return _gameData.get(); }
  std::shared_ptr<EpisodeProgressData> episodeProgress() const;
  const std::vector<std::shared_ptr<EpisodeProgressData>>& allPlayedEpisodes() const;
  float moneyAmount() const { return _gameData ? _gameData->moneyAmount() : 0.0f; }
  bool ShouldPresentOffer() const { return _gameData && _gameData->offerSceneQueued(); }

  // Set once no further episode can be started; never cleared during the run.
  bool gameOver() const { return _gameOver; }
  bool IsUserDataLoaded() const { return _isUserDataLoaded; }
  // Raised once, when the data has been loaded or made.
  platform::Event<> OnUserDataLoaded;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RequestSave();
  void SaveNow();
  void SubscribeSave(platform::Event<>& event);
  bool DropUnpackagedEpisodes();
  std::optional<std::string> NextEpisodeId();

  Config::GameConfigManager* _configManager = nullptr;
  PersistenceManager* _persistenceManager = nullptr;
  platform::ObjectRef<PrefabManager> _prefabManager;
  std::shared_ptr<GameData> _gameData;
  std::shared_ptr<Config::ConfigData> _config;
  bool _willSaveNextFrame = false;
  bool _gameOver = false;
  bool _isUserDataLoaded = false;
  // A change of the game data or of an episode's progress saves; these go with the manager.
  platform::Subscriptions _saveSubscriptions;
};
