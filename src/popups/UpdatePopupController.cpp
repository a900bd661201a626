/*
 * Ties the update panel's buttons to the request on show. Setup connects the clicks, Present keeps
 * a typed handle and hides the later button for a required update, and an update click opens the
 * store address, tells the listeners and dismisses if the request allows it.
 */
#include "popups/UpdatePopupController.h"

#include "platform/device/Device.h"
#include "popups/ButtonBase.h"
#include "popups/MetaPopupRequests.h"

void UpdatePopupController::SetButtons(ButtonBase* updateButton, ButtonBase* laterButton) {
  _updateButton = updateButton;
  _laterButton = laterButton;
}

ButtonBase* UpdatePopupController::updateButton() const { return _updateButton.get(); }
ButtonBase* UpdatePopupController::laterButton() const { return _laterButton.get(); }

void UpdatePopupController::Setup() {
  PopupBase::Setup();
  if (ButtonBase* update = _updateButton.get()) update->OnClickEvent.Add(this, [this] { UpdateClicked(); });
  if (ButtonBase* later = _laterButton.get()) later->OnClickEvent.Add(this, [this] { OnCloseClicked(); });
}

void UpdatePopupController::Present(std::shared_ptr<PopupRequestBase> request) {
  _updateRequest = std::dynamic_pointer_cast<UpdatePopupRequest>(request);
  if (_updateRequest && _updateRequest->required())
    if (ButtonBase* later = _laterButton.get()) later->gameObject()->SetActive(false);
  PopupBase::Present(std::move(request));
}

void UpdatePopupController::UpdateClicked() {
  if (!_isVisible) return;
  auto request = _updateRequest;
  // With an empty address nothing is opened, but the listeners still hear of the click.
  if (request && !request->storeUrl().empty()) platform::device::OpenUrl(request->storeUrl());
  if (request) request->OnUpdateClicked.Invoke();
  if (_request && _request->shouldDismiss() && _isVisible) Dismiss();
}
