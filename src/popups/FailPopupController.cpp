/*
 * Shows the episode's progress on a lost level and passes a try-again tap to the request. Present
 * fills in the progress before the base class shows the popup.
 */
#include "popups/FailPopupController.h"

#include "popups/ButtonBase.h"
#include "popups/LevelEndPopupRequests.h"
#include "shared/EpisodeProgress.h"

void FailPopupController::SetTryButton(ButtonBase* button) { _tryButton = button; }

ButtonBase* FailPopupController::tryButton() const { return _tryButton.get(); }

void FailPopupController::Setup() {
  PopupBase::Setup();
  if (ButtonBase* tryButton = _tryButton.get()) tryButton->OnClickEvent.Add(this, [this] { TryClicked(); });
}

void FailPopupController::Present(std::shared_ptr<PopupRequestBase> request) {
  if (!_episodeProgress) _episodeProgress = GetComponentInChildren<EpisodeProgress>(true);
  // Read before the request is moved into the base call. Another request type, or one without
  // progress data, leaves the progress display untouched.
  auto* fail = dynamic_cast<FailPopupRequest*>(request.get());
  if (auto* progress = _episodeProgress.get(); progress && fail && fail->episodeProgressData())
    progress->SetProgress(*fail->episodeProgressData());
  PopupBase::Present(std::move(request));
}

void FailPopupController::TryClicked() {
  // Try again answers even while the buttons are switched off: only the scale-in holds it back.
  auto request = _request;
  if (!request || !_isVisible) return;
  request->OnCloseClicked.Invoke();
  // Visibility is checked again because a listener may already have dismissed the popup.
  if (request->shouldDismiss() && _isVisible) Dismiss();
}
