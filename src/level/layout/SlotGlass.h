#pragma once
// The translucent glass over the slots before each level: the episode's progress and a pulsing tap
// prompt. A release anywhere on the screen starts the level, unless a popup is up, a button took the
// tap, or the truck view is showing.
#include "platform/core/Engine.h"
#include "platform/ui/UiRoles.h"

namespace platform::render {
class Camera;
}
namespace platform::ui {
class CanvasGroup;
}
class EpisodeProgress;
class GameDataManager;
class ILevelEvents;
class PopupManager;
enum class PopupType : std::int32_t;

class SlotGlass : public platform::Component, public platform::ui::IInteractable {
 public:
  static constexpr float kPulseScale = 0.8f;
  static constexpr float kPulseDuration = 0.5f;

  // Editor settings (set by the scene builder). The glass is _canvasGroup's object; this component
  // sits on an object that stays active.
  platform::ObjectRef<EpisodeProgress> _episodeProgress;
  platform::ObjectRef<platform::Transform> _tapButton;
  platform::ObjectRef<platform::ui::CanvasGroup> _canvasGroup;
  float _fadeDuration = 0.2f;
  // The level camera: while it is off the truck view is showing.
  platform::ObjectRef<platform::render::Camera> _levelCamera;

  void OnInject(ILevelEvents* levelManager, GameDataManager* gameDataManager, PopupManager* popupManager);
  void Update() override;

  void Show();
  bool tapped() const { return _tapped; }
  // Up and not tapped yet.
  bool IsInteractable() const override { return !_tapped; }
  bool listenToTaps() const { return _listenToTaps; }
  // The glass would take a release now.
  bool TakesTaps() const;

 private:
  bool TruckViewShowing() const;
  void Hide();
  void _popupManager_OnPopupPresented(PopupType type);
  void _popupManager_OnPopupDismissed(PopupType type);

  ILevelEvents* _levelManager = nullptr;
  GameDataManager* _gameDataManager = nullptr;
  PopupManager* _popupManager = nullptr;
  platform::Tween _tapAnim, _hideAnim;
  bool _tapped = true;
  bool _listenToTaps = true;
  platform::Event<PopupType>::Token _presentedToken, _dismissedToken;
};
