/*
 * Waits a moment after the start, then loads the Opening scene at once if the stored agreement
 * flag is set, or shows the popup if not. Accepting stores the flag, plays the closing animation
 * and loads the scene when that ends. The popup may come with the scene or be built on demand, so
 * it is prepared in Awake or right after the build.
 */
#include "wiring/Splash.h"

#include "frame/Extensions.h"
#include "frame/VeltScene.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Store.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"
#include "popups/ButtonBase.h"

void Splash::Awake() { PreparePopup(); }

void Splash::PreparePopup() {
  if (platform::Transform* popup = _popup.get()) {
    popup->SetLocalScale({0, 0, 0});
    popup->gameObject()->SetActive(true);
  }
  if (ButtonBase* button = _agreeButton.get())
    _agreeSubscription = button->OnClickEvent.Subscribe([this] { AcceptTapped(); });
}

void Splash::Start() {
  Extensions::InvokeWithDelay(this, kFirstDelay, [this] {
    if (platform::Store().GetInt(kUserAgreementKey, 0) != 0) {
      LoadScene();
      return;
    }
    ShowPopup();
  });
}

void Splash::OnDestroy() {
  _agreeSubscription.Reset();
  _sequence.Kill();
  _dimFade.Kill();
}

void Splash::FadeDim(float alpha, float duration) {
  platform::ui::CanvasGroup* dim = _dim.get();
  if (!dim) return;
  _dimFade.Kill();
  dim->gameObject()->SetActive(true);
  _dimFade = platform::ui::UiTweens::Fade(dim, alpha, duration);
}

void Splash::ShowPopup() {
  // A popup built here did not exist in Awake, so it still has to be scaled to zero and its button
  // subscribed before the opening animation.
  if (!_popup && _buildPopup) {
    _buildPopup(*this);
    PreparePopup();
  }
  platform::Transform* popup = _popup.get();
  if (!popup) return;
  FadeDim(1, _animationDuration);
  _sequence = platform::Tweens::Sequence(this);
  _sequence.Append(platform::Tweens::Scale(popup, kPopupOvershoot, 0.7f * _animationDuration))
      .Append(platform::Tweens::Scale(popup, 1.0f, 0.3f * _animationDuration));
}

void Splash::AcceptTapped() {
  // A second tap during the closing animation would load the Opening scene twice.
  if (_accepted) return;
  _accepted = true;
  if (ButtonBase* button = _agreeButton.get()) button->Enable = false;
  platform::Store().SetInt(kUserAgreementKey, 1);

  platform::Transform* popup = _popup.get();
  // With no popup there is no animation whose end could load the scene.
  if (!popup) {
    LoadScene();
    return;
  }
  _sequence.Kill();
  FadeDim(0, _animationDuration);
  _sequence = platform::Tweens::Sequence(this);
  // The opening's timing in reverse: with 0.4 s it grows to 1.05 in 0.12 s, then shrinks to
  // nothing in 0.28 s.
  _sequence.Append(platform::Tweens::Scale(popup, kPopupOvershoot, 0.3f * _animationDuration))
      .Append(platform::Tweens::Scale(popup, 0.0f, 0.7f * _animationDuration));
  _sequence.OnComplete([this] { LoadScene(); });
}

void Splash::LoadScene() { platform::SceneManager::LoadScene(SceneName(VeltScene::Opening)); }
