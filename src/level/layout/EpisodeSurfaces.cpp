/*
 * Replaces the desk and counter sprites with the current episode's own at scene start, handling
 * each surface independently.
 */
#include "level/layout/EpisodeSurfaces.h"

#include "data/EpisodeProgressData.h"
#include "data/GameDataManager.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

void EpisodeSurfaces::OnInject(GameDataManager* gameDataManager) { _gameDataManager = gameDataManager; }

void EpisodeSurfaces::Start() {
  if (!_gameDataManager) return;
  const auto episode = _gameDataManager->episodeProgress();
  if (!episode || episode->episodeId().empty()) return;
  const std::string id = episode->episodeId();
  // A surface that is not set is skipped, and one whose picture yields no sprite keeps what the
  // scene gave it.
  if (auto* desk = _desk.get())
    if (auto sprite = platform::render::LoadSprite(DeskPicture(id))) desk->SetSprite(sprite);
  if (auto* counter = _counter.get())
    if (auto sprite = platform::render::LoadSprite(CounterPicture(id))) counter->SetSprite(sprite);
}
