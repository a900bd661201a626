/*
 * Fills the panel from a NewEpisodePopupRequest before the base class scales it in, and turns a
 * click on play into that request's OnCloseClicked. Setup wires the button once, and PlayClicked
 * reads whichever request Present bound last. A request of another type, or one without episode
 * data, leaves the earlier icon and name in place.
 */
#include "popups/NewEpisodePopupController.h"

#include "data/EpisodeData.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "popups/LevelEndPopupRequests.h"

void NewEpisodePopupController::SetParts(const Parts& parts) {
  _playButton = parts.playButton;
  _episodeIcon = parts.episodeIcon;
  _episodeIconMask = parts.episodeIconMask;
  _episodeIconBack = parts.episodeIconBack;
  _episodeName = parts.episodeName;
}

ButtonBase* NewEpisodePopupController::playButton() const { return _playButton.get(); }

void NewEpisodePopupController::Setup() {
  PopupBase::Setup();
  if (ButtonBase* play = _playButton.get()) play->OnClickEvent.Add(this, [this] { PlayClicked(); });
}

void NewEpisodePopupController::Present(std::shared_ptr<PopupRequestBase> request) {
  auto* newEpisode = dynamic_cast<NewEpisodePopupRequest*>(request.get());
  if (newEpisode && newEpisode->episodeData()) {
    const EpisodeData& episode = *newEpisode->episodeData();
    auto icon = episode.episodeIcon().Get();
    for (auto* image : {_episodeIcon.get(), _episodeIconMask.get(), _episodeIconBack.get()})
      if (image) image->SetSprite(icon);
    if (auto* name = _episodeName.get()) name->SetText(episode.episodeName());
  }
  PopupBase::Present(std::move(request));
}

void NewEpisodePopupController::PlayClicked() {
  // This copy keeps the request alive and unchanged while handlers run, even if one of them binds
  // another to the panel.
  auto request = _request;
  if (!request || !request->buttonsEnabled() || !_isVisible) return;
  request->OnCloseClicked.Invoke();
  // A handler may have dismissed the panel already; a second Dismiss would raise OnDismissStarted
  // again.
  if (request->shouldDismiss() && _isVisible) Dismiss();
}
