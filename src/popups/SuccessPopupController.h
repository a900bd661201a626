#pragma once
// The popup that closes a won level: the stars, the money earned, the episode's progress, claim
// (doubled through a rewarded video, or plain with a gifted food) and skip. Its entrance is its own
// animation, driven by the integer parameter "stars"; the clips call StarDisplayed as each star
// lands and HandlePresentEnd at the end.
#include <cstdint>
#include "popups/PopupBase.h"

class EpisodeProgress;
class SuccessPopupRequest;
namespace platform::anim {
class Animator;
}
namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

class SuccessPopupController : public PopupBase {
 public:
  // The skip button appears this long after the presentation starts (never with a gifted food).
  static constexpr float kSkipDelay = 4;
  // Far longer than the entrance takes: a clip that has not ended by then never will, and the panel
  // scales in by itself.
  static constexpr float kLongestEntranceSeconds = 5;

  // Scene settings.
  struct Parts {
    ButtonBase* claimButton = nullptr;
    ButtonBase* skipButton = nullptr;
    platform::GameObject* claimx2Text = nullptr;  // the label group of the doubled claim
    platform::GameObject* claimText = nullptr;    // the plain claim label
    platform::ui::Text* claimx2MoneyText = nullptr;
    platform::ui::Text* moneyText = nullptr;
    platform::GameObject* newContainer = nullptr;  // the gifted-food area
    platform::ui::Image* newFoodImage = nullptr;
  };
  void SetParts(const Parts& parts);

  void Setup() override;
  PopupType type() const override { return PopupType::Success; }
  void Present(std::shared_ptr<PopupRequestBase> request) override;
  void HandlePresentEnd() override;
  void Dismiss(std::function<void()> onComplete = {}) override;

  // Called by the entrance animation as each star lands (1, 2 or 3).
  void StarDisplayed(int index);

  // Makes StarDisplayed and HandlePresentEnd callable from clips; idempotent.
  static void RegisterAnimationEvents();

  ButtonBase* claimButton() const;
  // The gifted food's area is on screen (the claim is then the only way on).
  bool hasGiftShown() const;
  ButtonBase* skipButton() const;
  platform::ui::Text* moneyText() const { return _moneyText.get(); }
  platform::anim::Animator* animator() const;

 private:
  void ClaimClicked();
  SuccessPopupRequest* successRequest() const;
  void PlayEntrance(int starCount);
  void EnterWithoutEntrance(const char* why);

  std::uint64_t _presentation = 0;

  platform::ObjectRef<ButtonBase> _claimButton;
  platform::ObjectRef<ButtonBase> _skipButton;
  platform::ObjectRef<platform::GameObject> _claimx2Text;
  platform::ObjectRef<platform::GameObject> _claimText;
  platform::ObjectRef<platform::ui::Text> _claimx2MoneyText;
  platform::ObjectRef<platform::ui::Text> _moneyText;
  platform::ObjectRef<platform::GameObject> _newContainer;
  platform::ObjectRef<platform::ui::Image> _newFoodImage;
  platform::ObjectRef<EpisodeProgress> _episodeProgress;
  platform::ObjectRef<platform::anim::Animator> _animator;
};
