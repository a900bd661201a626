#pragma once
// Places the current episode's background (a template from the episode's content bundle) as its
// child, once per Game scene.
#include "platform/core/Engine.h"

class GameDataManager;

class Background : public platform::Component {
 public:
  void OnInject(GameDataManager* gameDataManager);
  void Start() override;

  platform::GameObject* placed() const { return _placed.get(); }

 private:
  GameDataManager* _gameDataManager = nullptr;
  platform::ObjectRef<platform::GameObject> _placed;
};
