/*
 * Shows a pulsing prompt at each level load and turns the first pointer release it accepts into
 * PlayTapped, then fades out. Show re-arms it for the next level. Presenting a popup stops it
 * listening and a dismissal lets it listen again.
 */
#include "level/layout/SlotGlass.h"

#include "data/GameDataManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTweens.h"
#include "popups/PopupManager.h"
#include "shared/EpisodeProgress.h"
#include "shared/ILevelEvents.h"

using namespace platform;

void SlotGlass::OnInject(ILevelEvents* levelManager, GameDataManager* gameDataManager, PopupManager* popupManager) {
  _levelManager = levelManager;
  _gameDataManager = gameDataManager;
  _popupManager = popupManager;
  if (_levelManager) _levelManager->OnLevelLoadStart.Add(this, [this] { Show(); });
}

void SlotGlass::Show() {
  _tapped = false;
  // A fade still running would go on lowering the alpha and then switch the group off again.
  _hideAnim.Kill();
  if (ui::CanvasGroup* group = _canvasGroup.get()) {
    group->SetAlpha(1);
    group->gameObject()->SetActive(true);
  }
  // Show runs at each level load, so the token check keeps this to one subscription.
  if (_popupManager && !_presentedToken)
    _presentedToken = _popupManager->OnPopupPresented.Add(this, [this](PopupType t) { _popupManager_OnPopupPresented(t); });
  if (_episodeProgress && _gameDataManager)
    if (auto progress = _gameDataManager->episodeProgress()) _episodeProgress->SetProgress(*progress);
  _tapAnim.Kill();
  if (Transform* prompt = _tapButton.get()) {
    prompt->SetLocalScale({1, 1, 1});
    // Loops without end, back and forth, until Hide or the next Show kills it.
    _tapAnim = Tweens::Scale(prompt, kPulseScale, kPulseDuration).SetLoops(-1, LoopType::Yoyo);
  }
}

// The truck view is shown while the level camera is off (a level loaded with an offer queued goes
// straight to it and has no customers, so a tap would start orders nobody stands for).
bool SlotGlass::TruckViewShowing() const {
  // Without a camera set, the truck view counts as not showing and taps are accepted.
  render::Camera* camera = _levelCamera.get();
  return camera && !camera->isActiveAndEnabled();
}

bool SlotGlass::TakesTaps() const {
  if (!_listenToTaps || _tapped || TruckViewShowing()) return false;
  auto* events = ui::EventSystem::current();
  // While a UI object is selected, the release is left to it.
  return !(events && events->currentSelectedGameObject());
}

void SlotGlass::Update() {
  if (!Input::pointerReleasedThisFrame() || !TakesTaps()) return;
  // Set before play starts, so releases during the fade are ignored until Show clears it.
  _tapped = true;
  if (_levelManager) _levelManager->PlayTapped();
  Hide();
}

void SlotGlass::Hide() {
  _tapAnim.Kill();
  _hideAnim.Kill();
  ui::CanvasGroup* group = _canvasGroup.get();
  if (!group) return;
  // The callback holds a reference that can read as empty, in case the group is destroyed during
  // the fade.
  _hideAnim = ui::UiTweens::Fade(group, 0, _fadeDuration).OnComplete([ref = ObjectRef<ui::CanvasGroup>(group)] {
    if (ui::CanvasGroup* g = ref.get()) g->gameObject()->SetActive(false);
  });
}

void SlotGlass::_popupManager_OnPopupPresented(PopupType) {
  _listenToTaps = false;
  // A second popup presented before any dismissal finds the token set and adds no second handler.
  if (_popupManager && !_dismissedToken)
    _dismissedToken = _popupManager->OnPopupDismissed.Add(this, [this](PopupType t) { _popupManager_OnPopupDismissed(t); });
}

void SlotGlass::_popupManager_OnPopupDismissed(PopupType) {
  if (_popupManager && _dismissedToken) _popupManager->OnPopupDismissed.Remove(_dismissedToken);
  // Emptied so that the next presented popup subscribes again.
  _dismissedToken = {};
  _listenToTaps = true;
}
