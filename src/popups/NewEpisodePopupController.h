#pragma once
// The popup that opens the next episode: its icon and name, and play.
#include "popups/PopupBase.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

class NewEpisodePopupController : public PopupBase {
 public:
  // Scene settings: three pictures that all show the episode icon (the icon, its mask and the copy
  // behind), and the name.
  struct Parts {
    ButtonBase* playButton = nullptr;
    platform::ui::Image* episodeIcon = nullptr;
    platform::ui::Image* episodeIconMask = nullptr;
    platform::ui::Image* episodeIconBack = nullptr;
    platform::ui::Text* episodeName = nullptr;
  };
  void SetParts(const Parts& parts);
  ButtonBase* playButton() const;
  platform::ui::Text* episodeName() const { return _episodeName.get(); }

  void Setup() override;
  PopupType type() const override { return PopupType::NewEpisode; }
  void Present(std::shared_ptr<PopupRequestBase> request) override;

 private:
  void PlayClicked();

  platform::ObjectRef<ButtonBase> _playButton;
  platform::ObjectRef<platform::ui::Image> _episodeIcon;
  platform::ObjectRef<platform::ui::Image> _episodeIconMask;
  platform::ObjectRef<platform::ui::Image> _episodeIconBack;
  platform::ObjectRef<platform::ui::Text> _episodeName;
};
