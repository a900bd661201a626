#pragma once
// Gives the level's surfaces below the counter the current episode's own material: the desk behind
// the slots (a picture) and the counter's front (a world sprite), "Episodes/<id>/desk" and
// "Episodes/<id>/counter". Without an episode the kit's wood stays.
#include <string>

#include "platform/core/Engine.h"

class GameDataManager;

namespace platform::render {
class SpriteRenderer;
}
namespace platform::ui {
class Image;
}

class EpisodeSurfaces : public platform::Component {
 public:
  // Scene settings: either may be empty.
  platform::ObjectRef<platform::ui::Image> _desk;
  platform::ObjectRef<platform::render::SpriteRenderer> _counter;

  void OnInject(GameDataManager* gameDataManager);
  void Start() override;

  static std::string DeskPicture(const std::string& episodeId) { return "Episodes/" + episodeId + "/desk"; }
  static std::string CounterPicture(const std::string& episodeId) { return "Episodes/" + episodeId + "/counter"; }

 private:
  GameDataManager* _gameDataManager = nullptr;
};
