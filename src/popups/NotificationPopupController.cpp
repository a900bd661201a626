/*
 * Routes the player's two answers: ok raises the request's OnOkClicked, while refusing takes the
 * base class's close path and its OnCloseClicked. The request is held both as the base's _request
 * and as its concrete type, because OnOkClicked exists only on the latter.
 */
#include "popups/NotificationPopupController.h"

#include "popups/ButtonBase.h"
#include "popups/IUiAnalytics.h"
#include "popups/MetaPopupRequests.h"

void NotificationPopupController::SetButtons(ButtonBase* okButton, ButtonBase* dontAllowButton) {
  _okButton = okButton;
  _dontAllowButton = dontAllowButton;
}

ButtonBase* NotificationPopupController::okButton() const { return _okButton.get(); }
ButtonBase* NotificationPopupController::dontAllowButton() const { return _dontAllowButton.get(); }

void NotificationPopupController::Setup() {
  PopupBase::Setup();
  if (ButtonBase* ok = _okButton.get()) ok->OnClickEvent.Add(this, [this] { OkClicked(); });
  if (ButtonBase* refuse = _dontAllowButton.get())
    refuse->OnClickEvent.Add(this, [this] {
      OnCloseClicked();
      ReportUiInteraction("notification_refuse");
    });
}

void NotificationPopupController::Present(std::shared_ptr<PopupRequestBase> request) {
  // The cast must come before the move below empties request. Another request type gives null, and
  // ok then raises nothing.
  _notificationRequest = std::dynamic_pointer_cast<NotificationPopupRequest>(request);
  PopupBase::Present(std::move(request));
  ReportUiInteraction("notification_popup");
}

void NotificationPopupController::OkClicked() {
  if (!_isVisible) return;
  ReportUiInteraction("notification_allow");
  if (auto request = _notificationRequest) request->OnOkClicked.Invoke();
  // Visibility is checked again because a handler of OnOkClicked may already have dismissed the
  // panel.
  if (_request && _request->shouldDismiss() && _isVisible) Dismiss();
}
