#pragma once
// The popup that closes a lost level: the episode's progress and try again. Try again and the close
// button both report through the request's OnCloseClicked.
#include "popups/PopupBase.h"

class EpisodeProgress;

class FailPopupController : public PopupBase {
 public:
  void SetTryButton(ButtonBase* button);
  ButtonBase* tryButton() const;

  void Setup() override;
  PopupType type() const override { return PopupType::Fail; }
  void Present(std::shared_ptr<PopupRequestBase> request) override;

 private:
  void TryClicked();

  platform::ObjectRef<ButtonBase> _tryButton;
  platform::ObjectRef<EpisodeProgress> _episodeProgress;
};
