#pragma once
// An on/off switch of two knob pictures: a tap slides the showing knob over to the other side and
// fades it out onto the other knob (0.3 s in all). A tap during the animation leaves one request
// pending, run when the animation ends.
#include <optional>

#include "platform/core/Engine.h"
#include "platform/ui/EventHandlers.h"

namespace platform::ui {
class Image;
class RectTransform;
}  // namespace platform::ui

class ToggleButton : public platform::Component, public platform::ui::IPointerClickHandler {
 public:
  static constexpr float _animDuration = 0.3f;

  // Scene settings: the two knob rectangles, each with its picture.
  void SetKnobs(platform::ui::RectTransform* onRect, platform::ui::RectTransform* offRect);
  // Optional: the track pictures behind the knobs, the on track shown exactly while on (it fades
  // with the knob).
  void SetTracks(platform::ui::Image* onTrack, platform::ui::Image* offTrack);

  // Shows a state at once: no animation, no event.
  void SetInitialState(bool on);
  // Animates to a state and raises OnStateChanged; queued while an animation plays.
  void SetState(bool state);

  bool state() const { return _state; }
  bool animating() const { return _anim.IsActive(); }
  bool hasQueuedRequest() const { return _queuedAnim.has_value(); }

  platform::Event<bool> OnStateChanged;

  void Awake() override;
  void OnDestroy() override;
  void OnPointerClick(platform::ui::PointerEventData& data) override;

 private:
  void TakeKnobs();
  // Slides the shown knob (from) over the other (to) and fades it out.
  void Animate(bool on);

  bool _state = false;
  platform::ObjectRef<platform::ui::RectTransform> _onRect, _offRect;
  platform::ObjectRef<platform::ui::Image> _onImage, _offImage;
  platform::ObjectRef<platform::ui::Image> _onTrack, _offTrack;
  platform::Vec2 _onPosition{}, _offPosition{};
  bool _tookKnobs = false;
  platform::Tween _anim;
  std::optional<bool> _queuedAnim;
};
