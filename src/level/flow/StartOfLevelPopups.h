#pragma once
// The popups a level may open with, checked each time a level is shown: the update offer (once per
// version, or every time when the update is required), coming soon once every episode is played, and
// the rating request at the first episode's fourth level, asked once.
#include "platform/core/Engine.h"

namespace Config {
class GameConfigManager;
}
class GameDataManager;
class ILevelEvents;
class PopupManager;

class StartOfLevelPopups : public platform::Component {
 public:
  void OnInject(ILevelEvents* levelManager, GameDataManager* gameDataManager, PopupManager* popupManager,
                Config::GameConfigManager* gameConfigManager);

 private:
  void _levelManager_OnLevelShown();

  GameDataManager* _gameDataManager = nullptr;
  PopupManager* _popupManager = nullptr;
  Config::GameConfigManager* _gameConfigManager = nullptr;
};
