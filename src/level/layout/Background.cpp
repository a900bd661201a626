/*
 * Instantiates the current episode's background under its own transform at scene start, and does
 * nothing if one is already placed or no data manager was injected.
 */
#include "level/layout/Background.h"

#include "data/GameDataManager.h"
#include "frame/LogManager.h"

using namespace platform;

void Background::OnInject(GameDataManager* gameDataManager) { _gameDataManager = gameDataManager; }

void Background::Start() {
  if (_placed || !_gameDataManager) return;
  const VisualTemplate background = _gameDataManager->GetEpisodeBackground();
  if (background.empty()) {
    LogManager::LogWarning(this, "the episode has no background");
    return;
  }
  _placed = background.Instantiate(transform());
}
