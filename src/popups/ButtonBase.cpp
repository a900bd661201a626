/*
 * Shrinks the button on pointer enter, restores it on exit or click, and turns a click into sound,
 * event and haptic. Each pointer handler first asks Ignored(), which also reads the event system's
 * selection, so one button's click holds back the others. The click sets that selection, and
 * either ClearSelectionIfOurs or OnDisable releases it a frame later.
 */
#include "popups/ButtonBase.h"

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "frame/Extensions.h"
#include "frame/Util.h"
#include "frame/VeltCoroutine.h"
#include "platform/ui/EventSystem.h"

namespace {

platform::ui::EventSystem* Events() { return platform::ui::EventSystem::current(); }

}  // namespace

void ButtonBase::Start() {
  // Only x is kept, so the press animation treats the scale as uniform: a rest scale of 0.8 is
  // pressed to 0.72 and comes back to 0.8.
  if (platform::Transform* t = AnimationObject.get()) _firstScale = t->localScale().x;
}

bool ButtonBase::Ignored() const {
  if (!Enable) return true;
  platform::ui::EventSystem* events = Events();
  return events && events->currentSelectedGameObject();
}

void ButtonBase::ScaleTo(float scale) {
  // Stops the running tween first, so a quick enter and exit do not leave two tweens driving one
  // scale.
  _tween.Kill();
  if (platform::Transform* t = AnimationObject.get()) _tween = platform::Tweens::Scale(t, scale, kScaleDuration);
}

void ButtonBase::OnPointerEnter(platform::ui::PointerEventData&) {
  if (Ignored()) return;
  _isPressed = true;
  ScaleTo(_firstScale * kPressedScale);
}

void ButtonBase::OnPointerExit(platform::ui::PointerEventData&) {
  if (Ignored() || !_isPressed) return;
  _isPressed = false;
  ScaleTo(_firstScale);
}

void ButtonBase::OnPointerClick(platform::ui::PointerEventData&) {
  if (Ignored()) return;
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(Game::Audio::AudioType::CommonButton);

  if (platform::ui::EventSystem* events = Events()) {
    events->SetSelectedGameObject(gameObject());
    _selectionPending = true;
    Extensions::InvokeNextFrame(this, [this] { ClearSelectionIfOurs(); });
  }
  if (_isPressed) {
    _isPressed = false;
    ScaleTo(_firstScale);
  }
  // Raised after _selectionPending is set: a handler that closes the panel reaches OnDisable,
  // which then takes over the release.
  OnClickEvent.Invoke();
  HapticManager::Selection();
}

void ButtonBase::ClearSelectionIfOurs() {
  _selectionPending = false;
  platform::ui::EventSystem* events = Events();
  // Compares before clearing, so a selection made by another object in the meantime is kept.
  if (events && events->currentSelectedGameObject() == gameObject()) events->SetSelectedGameObject(nullptr);
}

void ButtonBase::OnDisable() {
  // A click that closes its own panel stops the button's routines, and with them the call that
  // would free the selection: every button of the game would stay locked. The run-wide host frees
  // it at the next frame instead.
  if (!_selectionPending) return;
  _selectionPending = false;
  // The routine can outlive this button, so it captures a checked reference to the object and not
  // this.
  platform::ObjectRef<platform::GameObject> self(gameObject());
  VeltCoroutine::Instance()->Coroutine(Util::NextFrameCoroutine([self] {
    platform::ui::EventSystem* events = Events();
    if (events && self && events->currentSelectedGameObject() == self.get()) events->SetSelectedGameObject(nullptr);
  }));
}
