/*
 * Runs a two-knob switch whose state changes with a short sequence of tweens. A tap flips the
 * state and goes through SetState, which starts Animate and raises the event, or keeps the request
 * if a sequence is still running. When the sequence ends, both knobs return to their resting
 * places and a kept request is run.
 */
#include "popups/ToggleButton.h"

#include "audio/HapticManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace {

void SetAlpha(platform::ui::Image* image, float alpha) {
  if (!image) return;
  platform::Color c = image->color();
  c.a = alpha;
  image->SetColor(c);
}

}  // namespace

void ToggleButton::SetKnobs(platform::ui::RectTransform* onRect, platform::ui::RectTransform* offRect) {
  _onRect = onRect;
  _offRect = offRect;
  // New knobs have their own resting places, so TakeKnobs must read them again.
  _tookKnobs = false;
}

void ToggleButton::SetTracks(platform::ui::Image* onTrack, platform::ui::Image* offTrack) {
  _onTrack = onTrack;
  _offTrack = offTrack;
  SetAlpha(_onTrack.get(), _state ? 1.0f : 0.0f);
  SetAlpha(_offTrack.get(), 1.0f);
}

// Applies the state already held, so a SetInitialState made before Awake is kept.
void ToggleButton::Awake() { SetInitialState(_state); }

void ToggleButton::OnDestroy() { _anim.Kill(); }

void ToggleButton::TakeKnobs() {
  if (_tookKnobs) return;
  // The positions are read once, before a tween moves a knob; read in mid-slide they would become
  // wrong resting places.
  _tookKnobs = true;
  if (auto* on = _onRect.get()) {
    _onPosition = on->anchoredPosition();
    _onImage = on->gameObject()->GetComponent<platform::ui::Image>();
  }
  if (auto* off = _offRect.get()) {
    _offPosition = off->anchoredPosition();
    _offImage = off->gameObject()->GetComponent<platform::ui::Image>();
  }
}

void ToggleButton::SetInitialState(bool on) {
  _state = on;
  TakeKnobs();
  SetAlpha(_onImage.get(), on ? 1.0f : 0.0f);
  SetAlpha(_offImage.get(), on ? 0.0f : 1.0f);
  SetAlpha(_onTrack.get(), on ? 1.0f : 0.0f);
}

void ToggleButton::OnPointerClick(platform::ui::PointerEventData&) {
  _state = !_state;
  HapticManager::Selection();
  SetState(_state);
}

void ToggleButton::SetState(bool state) {
  if (_anim.IsActive()) {
    // The first request made during an animation is kept; further ones are dropped until it has
    // run.
    if (!_queuedAnim) _queuedAnim = state;
    return;
  }
  _state = state;
  Animate(_state);
  // Raised as the animation starts, not when it ends, and also when the state equals the previous
  // one.
  OnStateChanged.Invoke(_state);
}

void ToggleButton::Animate(bool on) {
  TakeKnobs();
  _anim.Kill();
  // Turning on, the off knob travels and fades onto the on knob; turning off, the reverse.
  platform::ui::RectTransform* moving = on ? _offRect.get() : _onRect.get();
  platform::ui::Image* movingImage = on ? _offImage.get() : _onImage.get();
  platform::ui::Image* arriving = on ? _onImage.get() : _offImage.get();
  const platform::Vec2 destination = on ? _onPosition : _offPosition;
  // Drawn last among its siblings, the moving knob passes over the other one.
  if (moving) moving->SetAsLastSibling();

  // Of the 0.3 s, the slide takes the first 0.15; then the arriving knob appears beneath and the
  // moving one fades out over the other 0.15.
  const float half = _animDuration / 2;
  _anim = platform::Tweens::Sequence(this);
  if (moving) _anim.Append(platform::ui::UiTweens::AnchorPos(moving, destination, half));
  else _anim.AppendInterval(half);
  _anim.AppendCallback([arrivingRef = platform::ObjectRef<platform::ui::Image>(arriving)] {
    SetAlpha(arrivingRef.get(), 1);
  });
  if (movingImage) _anim.Append(platform::ui::UiTweens::Fade(movingImage, 0, half));
  else _anim.AppendInterval(half);
  // The on track lies over the off one and fades in or out over the whole animation.
  if (auto* track = _onTrack.get()) _anim.Insert(0, platform::ui::UiTweens::Fade(track, on ? 1.0f : 0.0f, _animDuration));
  _anim.OnComplete([this] {
    // The knob that moved is transparent by now, so putting it back is not seen.
    if (auto* off = _offRect.get()) off->SetAnchoredPosition(_offPosition);
    if (auto* onRect = _onRect.get()) onRect->SetAnchoredPosition(_onPosition);
    if (_queuedAnim) {
      const bool pending = *_queuedAnim;
      // Emptied before SetState, so that the slot is free for a request made during the next
      // animation.
      _queuedAnim.reset();
      SetState(pending);
    }
  });
}
