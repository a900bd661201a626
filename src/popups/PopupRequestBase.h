#pragma once
// What a caller asks of a popup, and the callbacks through which the popup reports back. Requests
// are shared: the caller keeps its own handle, the manager's queue and the showing panel theirs.
//
//   auto request = std::make_shared<FailPopupRequest>(progress);
//   request->setShouldDismiss(false);
//   request->OnCloseClicked.Add(this, [this] { Reload(); });
//   popupManager->Present(request, true);
//
// Callbacks are multicast events: add to them, or Clear() and add to replace them. Every property is
// virtual so a request kind can pin one (the coming-soon request never dismisses by its close).
#include "platform/events/Event.h"
#include "popups/PopupType.h"

class PopupRequestBase {
 public:
  PopupRequestBase() = default;
  virtual ~PopupRequestBase() = default;
  PopupRequestBase(const PopupRequestBase&) = delete;
  PopupRequestBase& operator=(const PopupRequestBase&) = delete;

  virtual PopupType type() const = 0;

  // Whether a click on the close button (or a button acting as close) also dismisses the popup.
  // When false the popup only reports the click and the caller decides.
  virtual bool shouldDismiss() const { return _shouldDismiss; }
  virtual void setShouldDismiss(bool value) { _shouldDismiss = value; }

  // While false the popup ignores its buttons (for example while an advertisement shows).
  virtual bool buttonsEnabled() const { return _buttonsEnabled; }
  virtual void setButtonsEnabled(bool value) { _buttonsEnabled = value; }

  // The popup has finished scaling out.
  platform::Event<> OnDismissed;
  // The close button, or a button acting as close, was clicked.
  platform::Event<> OnCloseClicked;
  // The popup has finished scaling in.
  platform::Event<> OnPresentEnded;
  // Set by the panel when it is presented; invoking it dismisses that panel.
  platform::Event<> Dismiss;

 private:
  bool _shouldDismiss = true;
  bool _buttonsEnabled = true;
};
