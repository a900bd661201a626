#include "frame/TransitionCanvas.h"

#include "frame/LogManager.h"
#include "platform/ui/Image.h"

void TransitionCanvas::Awake() {
  _image = GetComponentInChildren<platform::ui::Image>(true);
  if (!_image) LogManager::LogError(this, "no fade image under the transition canvas");
  // The picture only takes touches while it covers something, so a finished Hide never blocks input.
  SetAlpha(alpha());
}

float TransitionCanvas::alpha() const { return _image ? _image->alpha() : 0.0f; }

void TransitionCanvas::SetAlpha(float alpha) {
  platform::ui::Image* image = _image.get();
  if (!image) return;
  image->SetAlpha(alpha);
  image->SetRaycastTarget(alpha > 0);
}

platform::Tween TransitionCanvas::FadeTo(float target) {
  // Killing without completing drops the interrupted fade's completion action with it.
  _anim.Kill();
  _anim = platform::Tweens::To(this, [this] { return alpha(); }, [this](float a) { SetAlpha(a); }, target,
                               _animationDuration);
  return _anim;
}

void TransitionCanvas::Show(std::function<void()> onComplete) {
  FadeTo(1).OnComplete([onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

void TransitionCanvas::Hide(std::function<void()> onComplete) {
  FadeTo(0).OnComplete([this, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
    OnHideCompleted.Invoke();
  });
}
