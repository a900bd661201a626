#pragma once
// The base of every popup panel: it scales in over the dimmer (to 1.05, then 1), scales out (to 1.05,
// then 0), wires its close button, and knows whether it is fully shown.
//
// Subclasses override type(), and extend Setup (run once, when the panel is first made),
// HandlePresentEnd, Present, Dismiss and OnCloseClicked as their screen needs.
#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/UiRoles.h"
#include "popups/PopupRequestBase.h"

class ButtonBase;

class PopupBase : public platform::Component, public platform::ui::IInteractable {
 public:
  static constexpr float kOvershootScale = 1.05f;
  // Shares of animationDuration(): the scale-in reaches the overshoot in the first 70 %, the
  // scale-out in the first 30 %.
  static constexpr float kLongShare = 0.7f;
  static constexpr float kShortShare = 0.3f;

  // The virtual operations, in the order the popups' design lists them.
  virtual float animationDuration() const { return 0.3f; }
  virtual PopupType type() const = 0;
  // Run once when the panel is first made (when it first wakes): hides it and subscribes the close
  // button. Subclasses extend it.
  virtual void Setup();
  // Marks the panel visible and reports OnPresentEnded.
  virtual void HandlePresentEnd();
  // Binds the request and scales the panel in.
  virtual void Present(std::shared_ptr<PopupRequestBase> request);
  // Scales the panel out; onComplete runs when it has gone, before the request's OnDismissed.
  virtual void Dismiss(std::function<void()> onComplete = {});
  // The close button's handler, reused by subclasses for their close-like buttons.
  virtual void OnCloseClicked();

  // Binds a request without the base animation, and points its Dismiss callback at this panel.
  void SetRequest(std::shared_ptr<PopupRequestBase> request);

  // Scene setting: may stay empty.
  void SetCloseButton(ButtonBase* button);
  ButtonBase* closeButton() const;

  bool isVisible() const { return _isVisible; }
  // Its buttons take taps once it has scaled in, until it starts to go.
  bool IsInteractable() const override { return _isVisible; }
  const std::shared_ptr<PopupRequestBase>& request() const { return _request; }

  // Raised as the dismissal starts, with the panel itself.
  platform::Event<PopupBase&> OnDismissStarted;

  void Awake() override;
  void OnDestroy() override;

 protected:
  // Raises OnDismissStarted (for subclasses that dismiss their own way).
  void DismissStarted();
  // The base scale-in from zero, ending in HandlePresentEnd (for subclasses whose own entrance
  // cannot play).
  void ScaleIn();

  platform::ObjectRef<ButtonBase> _closeButton;
  platform::Tween _animation;
  std::shared_ptr<PopupRequestBase> _request;
  bool _isVisible = false;

 private:
  void FinishDismiss(const std::function<void()>& onComplete);
};
