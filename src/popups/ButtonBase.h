#pragma once
// The game's button: shrinks while the finger is on it, springs back, plays the button sound and a
// selection haptic, and raises one click. A click marks the button as the event system's selected
// object until the next frame, and every button ignores the pointer while something is selected, so
// one tap does one thing even when several buttons are hit in one frame.
#include "platform/core/GameObject.h"
#include "platform/events/Event.h"
#include "platform/core/Tween.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiRoles.h"

class ButtonBase : public platform::Component,
                   public platform::ui::IPointerEnterHandler,
                   public platform::ui::IPointerExitHandler,
                   public platform::ui::IPointerClickHandler,
                   public platform::ui::IInteractable {
 public:
  static constexpr float kPressedScale = 0.9f;
  static constexpr float kScaleDuration = 0.2f;

  // Scaled by the press animation; empty: nothing is scaled.
  platform::ObjectRef<platform::Transform> AnimationObject;
  // While false the button ignores the pointer.
  bool Enable = true;

  platform::Event<> OnClickEvent;

  bool isPressed() const { return _isPressed; }

  void Start() override;
  void OnDisable() override;
  void OnPointerEnter(platform::ui::PointerEventData& data) override;
  void OnPointerExit(platform::ui::PointerEventData& data) override;
  void OnPointerClick(platform::ui::PointerEventData& data) override;
  // Switched on, enabled and listened to: a tap on it does something.
  bool IsInteractable() const override { return enabled() && Enable && OnClickEvent.HasSubscribers(); }

 private:
  bool Ignored() const;
  void ScaleTo(float scale);
  void ClearSelectionIfOurs();

  float _firstScale = 1;
  bool _isPressed = false;
  bool _selectionPending = false;
  platform::Tween _tween;
};
