#pragma once
// Asks the player to allow notifications: OK reports the permission and closes; don't allow closes.
#include "popups/PopupBase.h"

class NotificationPopupRequest;

class NotificationPopupController : public PopupBase {
 public:
  // Scene settings.
  void SetButtons(ButtonBase* okButton, ButtonBase* dontAllowButton);
  ButtonBase* okButton() const;
  ButtonBase* dontAllowButton() const;

  void Setup() override;
  PopupType type() const override { return PopupType::Notification; }
  void Present(std::shared_ptr<PopupRequestBase> request) override;

 private:
  void OkClicked();

  platform::ObjectRef<ButtonBase> _okButton, _dontAllowButton;
  std::shared_ptr<NotificationPopupRequest> _notificationRequest;
};
