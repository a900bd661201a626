#pragma once
// The run-wide full-screen fade: a canvas whose one picture is faded in to hide a change of view and
// faded out again afterwards. A fade asked for while another runs takes over from the current alpha;
// the interrupted fade never completes.
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/events/Event.h"
#include "platform/core/Tween.h"

namespace platform::ui {
class Image;
}

class TransitionCanvas : public platform::Component {
 public:
  static constexpr float kDefaultAnimationDuration = 0.2f;

  // Raised after every Hide that ran to its end.
  platform::Event<> OnHideCompleted;

  void Show(std::function<void()> onComplete = {});
  void Hide(std::function<void()> onComplete = {});

  // Seconds of each fade (a scene setting).
  void SetAnimationDuration(float seconds) { _animationDuration = seconds; }
  float animationDuration() const { return _animationDuration; }
  // The fade picture's alpha right now; 0 without a picture.
  float alpha() const;
  bool fading() const { return _anim.IsActive(); }

  void Awake() override;

 private:
  platform::Tween FadeTo(float alpha);
  void SetAlpha(float alpha);

  float _animationDuration = kDefaultAnimationDuration;
  platform::ObjectRef<platform::ui::Image> _image;
  platform::Tween _anim;
};
