/*
 * Ties the rate panel's two buttons to the request on show. Setup connects the clicks, Present
 * keeps a typed handle beside the base class's own, and a rate click opens the store, tells the
 * listeners and then dismisses if the request allows it.
 */
#include "popups/RatePopupController.h"

#include "popups/ButtonBase.h"
#include "popups/IUiAnalytics.h"
#include "popups/MetaPopupRequests.h"
#include "popups/RatingHelper.h"

void RatePopupController::SetButtons(ButtonBase* rateButton, ButtonBase* laterButton) {
  _rateButton = rateButton;
  _laterButton = laterButton;
}

ButtonBase* RatePopupController::rateButton() const { return _rateButton.get(); }
ButtonBase* RatePopupController::laterButton() const { return _laterButton.get(); }

void RatePopupController::Setup() {
  PopupBase::Setup();
  if (ButtonBase* rate = _rateButton.get()) rate->OnClickEvent.Add(this, [this] { RateClicked(); });
  if (ButtonBase* later = _laterButton.get())
    later->OnClickEvent.Add(this, [this] {
      OnCloseClicked();
      // Counted even when the close handling ignored the tap.
      ReportUiInteraction("rate_later_button");
    });
}

void RatePopupController::Present(std::shared_ptr<PopupRequestBase> request) {
  _rateRequest = std::dynamic_pointer_cast<RatePopupRequest>(request);
  PopupBase::Present(std::move(request));
  ReportUiInteraction("rate_popup");
}

void RatePopupController::RateClicked() {
  if (!_isVisible) return;
  // This handle keeps the request alive while its listeners run, even if one of them replaces
  // _rateRequest.
  auto request = _rateRequest;
  RatingHelper::OnRateClicked();
  if (request) request->OnRateClicked.Invoke();
  // Checked again because a listener may already have dismissed the popup.
  if (_request && _request->shouldDismiss() && _isVisible) Dismiss();
}
