#pragma once
// The level screen's top bar: the settings and map buttons while a level waits for its tap, then the
// level display that replaces them (the buttons slide out, the display fades in).
#include "platform/core/Engine.h"

namespace Config {
class GameConfigManager;
}
namespace platform::ui {
class CanvasGroup;
}
class ButtonBase;
class GameDataManager;
class ILevelEvents;
class PopupManager;
class PrefabManager;

class TopBar : public platform::Component {
 public:
  static constexpr float kSettingsOutX = -130;
  static constexpr float kMapOutX = -120;
  static constexpr float kSlideDuration = 0.3f;
  static constexpr float kFadeDuration = 0.3f;

  // Editor settings (set by the scene builder).
  platform::ObjectRef<ButtonBase> _settingsButton, _mapButton;
  platform::ObjectRef<platform::ui::CanvasGroup> _levelDisplay;

  void OnInject(ILevelEvents* levelManager, PopupManager* popupManager, PrefabManager* prefabManager,
                GameDataManager* gameDataManager, Config::GameConfigManager* gameConfigManager);
  void Start() override;

  void _levelManager_OnLevelLoadStart();
  void _levelManager_OnLevelStarted();

 private:
  void SettingsClicked();
  void MapClicked();

  ILevelEvents* _levelManager = nullptr;
  PopupManager* _popupManager = nullptr;
  PrefabManager* _prefabManager = nullptr;
  GameDataManager* _gameDataManager = nullptr;
  Config::GameConfigManager* _gameConfigManager = nullptr;
  platform::Event<>::Token _startedToken;
  platform::Tween _sequence;
  bool _buttonsWired = false;
};
