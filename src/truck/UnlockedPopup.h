#pragma once
// The full-screen panel that celebrates a claimed food: the background fades in, the food grows out of
// nothing, and the claim button closes it.
#include "platform/core/Engine.h"
#include "truck/OfferItem.h"

#include <string>

namespace platform::ui {
class Image;
class RectTransform;
class Text;
}  // namespace platform::ui
class ButtonBase;

class UnlockedPopup : public platform::Component {
 public:
  // Editor settings.
  platform::ObjectRef<platform::ui::RectTransform> _foodArea;
  platform::ObjectRef<platform::ui::Text> _foodName;
  platform::ObjectRef<platform::ui::Image> _foodImage;
  platform::ObjectRef<ButtonBase> _claimButton;
  float animDuration = 0.3f;
  // How far the background fades in (1: opaque; a dimmer keeps the truck in sight).
  float backgroundAlpha = 1.0f;

  platform::Event<> OnHide;

  void Awake() override;
  void Show(const OfferItem& offerItem, bool shouldHide);
  void Hide();
  void Reset();

  // A food's name as the panel writes it: each backslash-n a line break, upper case.
  static std::string DisplayName(const std::string& foodName);
  bool claimBound() const { return static_cast<bool>(_claimSubscription); }

 private:
  void BindClaim();
  void UnbindClaim();

  platform::ObjectRef<platform::ui::Image> _background;
  platform::Tween _anim;
  bool _shouldHide = false;
  platform::Subscription _claimSubscription;
};
