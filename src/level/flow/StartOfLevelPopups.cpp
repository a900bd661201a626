/*
 * Subscribes to the level's shown event and, on each firing, runs three independent checks in a
 * fixed order: update, coming soon, rating. More than one can pass in the same call, so several
 * requests may reach the popup manager one after another. What was already asked is kept in the
 * game data and written only after Present returns true, so a popup that was refused is tried
 * again at a later showing.
 */
#include "level/flow/StartOfLevelPopups.h"

#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "popups/LevelEndPopupRequests.h"
#include "popups/MetaPopupRequests.h"
#include "popups/PopupManager.h"
#include "popups/RatingHelper.h"
#include "shared/ILevelEvents.h"

void StartOfLevelPopups::OnInject(ILevelEvents* levelManager, GameDataManager* gameDataManager,
                                  PopupManager* popupManager, Config::GameConfigManager* gameConfigManager) {
  _gameDataManager = gameDataManager;
  _popupManager = popupManager;
  _gameConfigManager = gameConfigManager;
  if (levelManager) levelManager->OnLevelShown.Add(this, [this] { _levelManager_OnLevelShown(); });
}

void StartOfLevelPopups::_levelManager_OnLevelShown() {
  if (!_gameDataManager || !_popupManager) return;
  bool updateAvailable = false, updateNecessary = false;
  std::string targetVersion;
  if (_gameConfigManager) _gameConfigManager->IsUpdateAvailable(updateAvailable, updateNecessary, targetVersion);
  GameData* data = _gameDataManager->gameData();
  const bool askedBefore = data && data->lastAskedUpdateVersion() == targetVersion;
  // If version 1.2 was already asked about, an optional update to 1.2 stays quiet while a required
  // one is presented again. Without a config manager updateAvailable stays false and nothing is
  // offered.
  if (data && updateAvailable && (!askedBefore || updateNecessary)) {
    auto request = std::make_shared<UpdatePopupRequest>();
    request->setRequired(updateNecessary);
    request->setShouldDismiss(!updateNecessary);
    request->setStoreUrl(RatingHelper::StoreUrl());
    // The version counts as offered only once the popup is really on its way to the screen.
    if (_popupManager->Present(request, true)) data->AskedToUpdate(targetVersion);
  }

  if (_gameDataManager->gameOver()) _popupManager->Present(std::make_shared<ComingSoonPopupRequest>(), true);

  const std::shared_ptr<EpisodeProgressData> episode = _gameDataManager->episodeProgress();
  if (data && episode && episode->isFirstEpisode() && episode->currentLevel() == 4 && !data->askedToRate())
    if (_popupManager->Present(std::make_shared<RatePopupRequest>(), true)) data->AskedToRate();
}
