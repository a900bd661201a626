#pragma once
// Announces a newer version. An optional update closes by either button; a required one has no
// later button, and its update button opens the store page but leaves the popup over the level.
#include "popups/PopupBase.h"

class UpdatePopupRequest;

class UpdatePopupController : public PopupBase {
 public:
  // Scene settings.
  void SetButtons(ButtonBase* updateButton, ButtonBase* laterButton);
  ButtonBase* updateButton() const;
  ButtonBase* laterButton() const;

  void Setup() override;
  PopupType type() const override { return PopupType::Update; }
  // A required update hides the later button for the rest of the scene's life.
  void Present(std::shared_ptr<PopupRequestBase> request) override;

 private:
  void UpdateClicked();

  platform::ObjectRef<ButtonBase> _updateButton, _laterButton;
  std::shared_ptr<UpdatePopupRequest> _updateRequest;
};
