#pragma once
// Asks the player to rate the game: rate opens the store page and closes; later only closes.
#include "popups/PopupBase.h"

class RatePopupRequest;

class RatePopupController : public PopupBase {
 public:
  // Scene settings.
  void SetButtons(ButtonBase* rateButton, ButtonBase* laterButton);
  ButtonBase* rateButton() const;
  ButtonBase* laterButton() const;

  void Setup() override;
  PopupType type() const override { return PopupType::Rate; }
  void Present(std::shared_ptr<PopupRequestBase> request) override;

 private:
  void RateClicked();

  platform::ObjectRef<ButtonBase> _rateButton, _laterButton;
  std::shared_ptr<RatePopupRequest> _rateRequest;
};
