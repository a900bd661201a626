#include "popups/PopupBase.h"

#include "audio/HapticManager.h"
#include "popups/ButtonBase.h"

void PopupBase::SetCloseButton(ButtonBase* button) { _closeButton = button; }

ButtonBase* PopupBase::closeButton() const { return _closeButton.get(); }

void PopupBase::Awake() { Setup(); }

void PopupBase::OnDestroy() { _animation.Kill(); }

void PopupBase::Setup() {
  gameObject()->SetActive(false);
  if (ButtonBase* close = _closeButton.get()) close->OnClickEvent.Add(this, [this] { OnCloseClicked(); });
}

void PopupBase::SetRequest(std::shared_ptr<PopupRequestBase> request) {
  // A panel cleared by a level load was never dismissed and still counts as shown; presented anew it
  // is scaling in, and its buttons must wait for the end of that.
  _isVisible = false;
  _request = std::move(request);
  if (!_request) return;
  _request->Dismiss.Clear();
  _request->Dismiss.Add(this, [this] { Dismiss(); });
}

void PopupBase::Present(std::shared_ptr<PopupRequestBase> request) {
  SetRequest(std::move(request));
  ScaleIn();
}

void PopupBase::ScaleIn() {
  _animation.Kill();
  platform::Transform* t = transform();
  t->SetLocalScale({0, 0, 0});
  gameObject()->SetActive(true);

  const float duration = animationDuration();
  _animation = platform::Tweens::Sequence(this);
  _animation.Append(platform::Tweens::Scale(t, kOvershootScale, kLongShare * duration))
      .Append(platform::Tweens::Scale(t, 1.0f, kShortShare * duration))
      .OnComplete([this] {
        HandlePresentEnd();
        HapticManager::MediumImpact();
      });
}

void PopupBase::HandlePresentEnd() {
  _isVisible = true;
  if (_request) _request->OnPresentEnded.Invoke();
}

void PopupBase::DismissStarted() { OnDismissStarted.Invoke(*this); }

void PopupBase::Dismiss(std::function<void()> onComplete) {
  _isVisible = false;
  DismissStarted();
  _animation.Kill();

  platform::Transform* t = transform();
  const float duration = animationDuration();
  _animation = platform::Tweens::Sequence(this);
  _animation.Append(platform::Tweens::Scale(t, kOvershootScale, kShortShare * duration))
      .Append(platform::Tweens::Scale(t, 0.0f, kLongShare * duration))
      .OnComplete([this, onComplete = std::move(onComplete)] { FinishDismiss(onComplete); });
}

void PopupBase::FinishDismiss(const std::function<void()>& onComplete) {
  gameObject()->SetActive(false);
  if (onComplete) onComplete();
  // The request may be replaced by a handler of OnDismissed that presents this panel again.
  if (auto request = _request) request->OnDismissed.Invoke();
}

void PopupBase::OnCloseClicked() {
  auto request = _request;
  if (!request || !request->buttonsEnabled() || !_isVisible) return;
  request->OnCloseClicked.Invoke();
  if (!request->shouldDismiss()) return;
  // A handler may have dismissed the panel already through the request's Dismiss.
  if (_isVisible) Dismiss();
}
