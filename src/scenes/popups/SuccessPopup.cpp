// The level won: its stars, the money earned and a gifted food, claimed once, or doubled by a video.
#include <fmt/format.h>

#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/SuccessPopupController.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

// Each star is an off picture with the on picture as its child. The on picture starts at zero
// scale, so a star looks unlit until something scales it up. The star role sits on the on picture,
// not on its parent.
void BuildStars(RectTransform* card) {
  RectTransform* stars = MakeRect("Stars", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 330}, {780, 300});
  // The middle star is larger and 50 higher. The left one covers x -345 to -135 and the middle one
  // -125 to 125, so 10 stays free between them, and the same on the right.
  const struct {
    float x, y, size;
  } places[3] = {{-240, -20, 210}, {0, 30, 250}, {240, -20, 210}};
  for (int i = 0; i < 3; ++i) {
    RectTransform* star = MakeRect(fmt::format("Star{}", i + 1), stars, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {places[i].x, places[i].y}, {places[i].size, places[i].size});
    AddImage(star, "UI/Popups/star_big_off")->SetRaycastTarget(false);
    RectTransform* on = MakeFill("On", star);
    AddImage(on, "UI/Popups/star_big_on")->SetRaycastTarget(false);
    ui::UiRole::Set(on->gameObject(), ui::roles::kStar);
    on->SetLocalScale({0, 0, 1});
  }
}

// The amount earned in its box, and the gifted food beside it when there is one.
void BuildMoneyRow(RectTransform* card, SuccessPopupController::Parts& parts) {
  // Both children are given position {0, 0} because the layout group places them. Together they
  // take 440 + 30 + 200 = 670 of the row's 820; widening either needs a check against that.
  RectTransform* row = MakeRect("Money Row", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 95}, {820, 200});
  auto* layout = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  layout->SetChildAlignment(TextAnchor::MiddleCenter);
  layout->SetSpacing(30);

  RectTransform* box = MakeRect("Money Box", row, {0, 1}, {0, 1}, {0, 0}, {440, 140});
  AddImage(box, "UI/Popups/money_box")->SetRaycastTarget(false);
  RectTransform* coin = MakeRect("Coin", box, {0, 0.5f}, {0, 0.5f}, {70, 0}, {104, 104});
  AddImage(coin, "UI/Common/coin")->SetRaycastTarget(false);
  // The box for the number covers 120 to 420 of 440, to the right of the coin, which ends at 122.
  RectTransform* amount = MakeRect("Amount", box, {0, 0}, {1, 1}, {50, 4}, {-140, -10});
  parts.moneyText = AddText(amount, "0", "LeagueSpartan-Black", 96, Color::Hex(kCream), TextAnchor::MiddleCenter);
  // The wallet's counter in the truck view carries kMoney too; the kEarned label tells this amount
  // from it.
  ui::UiRole::Set(amount->gameObject(), ui::roles::kMoney, ui::roles::kEarned);

  RectTransform* gift = MakeRect("New Food", row, {0, 1}, {0, 1}, {0, 0}, {200, 200});
  AddImage(gift, "UI/Popups/gift_area")->SetRaycastTarget(false);
  RectTransform* food = MakeFill("Food", gift, 26);
  // No sprite yet: the food is filled in through parts, and keeping its aspect stops a tall or
  // wide picture from being stretched to the square.
  parts.newFoodImage = AddImage(food, nullptr);
  parts.newFoodImage->SetPreserveAspect(true);
  parts.newFoodImage->SetRaycastTarget(false);
  RectTransform* badge = MakeRect("Label", gift, {0.5f, 0}, {0.5f, 0}, {0, 6}, {220, 56});
  AddShadowedText(badge, "NEW FOOD", "LeagueSpartan-Black", 42, TextAnchor::MiddleCenter);
  // The container is the whole gift area, so switching it off hides the food and its caption
  // together.
  parts.newContainer = gift->gameObject();
  ui::UiRole::Set(gift->gameObject(), ui::roles::kNewFood);
}

// Claim: the doubled form (video icon, "CLAIM" and the doubled amount) or the plain one.
void BuildClaim(RectTransform* card, SuccessPopupController::Parts& parts) {
  // Both forms are children of one button, so a tap reaches the same ButtonBase whichever is
  // showing. They cover the same area and are both left active here; claimText and claimx2Text let
  // the controller show one and hide the other.
  RectTransform* rect = MakeRect("Claim Button", card, {0.5f, 0}, {0.5f, 0}, {0, 150}, {600, 170});
  AddImage(rect, "UI/Popups/button_primary");
  auto* claim = rect->gameObject()->AddComponent<ButtonBase>();
  claim->AnimationObject = rect;
  parts.claimButton = claim;
  ui::UiRole::Set(rect->gameObject(), ui::roles::kClaimDoubled);  // the controller says which, per level

  // This form is 560 wide and split at 0.62, about x 347. The caption lies left of the split, the
  // coin is centred 40 past it and ends near 422, and the amount takes the rest from about 427.
  // Moving the split means changing it in the label, the coin and the amount alike.
  RectTransform* doubled = MakeRect("Claim x2", rect, {0, 0}, {1, 1}, {0, 8}, {-40, -30});
  RectTransform* icon = MakeRect("Video", doubled, {0, 0.5f}, {0, 0.5f}, {70, 0}, {96, 96});
  AddImage(icon, "UI/Popups/icon_ad")->SetRaycastTarget(false);
  RectTransform* label = MakeRect("Label", doubled, {0, 0}, {0.62f, 1}, {70, 0}, {-70, 0});
  AddShadowedText(label, "CLAIM", "LeagueSpartan-Black", 64, TextAnchor::MiddleCenter);
  RectTransform* coin = MakeRect("Coin", doubled, {0.62f, 0.5f}, {0.62f, 0.5f}, {40, 0}, {70, 70});
  AddImage(coin, "UI/Common/coin")->SetRaycastTarget(false);
  RectTransform* amount = MakeRect("Amount", doubled, {0.62f, 0}, {1, 1}, {40, 0}, {-80, 0});
  parts.claimx2MoneyText = AddText(amount, "0", "LeagueSpartan-Black", 70, Color::White(), TextAnchor::MiddleCenter);
  parts.claimx2Text = doubled->gameObject();

  RectTransform* plain = MakeRect("Claim", rect, {0, 0}, {1, 1}, {0, 8}, {-40, -30});
  AddShadowedText(plain, "CLAIM", "LeagueSpartan-Black", 72, TextAnchor::MiddleCenter);
  parts.claimText = plain->gameObject();
}

// Parts is filled in steps, by the money row, the claim button and the skip button, and handed
// over at the end when its pieces exist.
PopupBase* BuildSuccess(Transform* layer) {
  RectTransform* panel = MakePanel("Success Popup", layer, kLevelEndCardSize);
  // There is no close button on this card, so the ribbon can take the full 820 of 900.
  AddRibbon(panel, "UI/Popups/ribbon", "LEVEL COMPLETE!", kWideRibbon);
  BuildStars(panel);
  SuccessPopupController::Parts parts;
  BuildMoneyRow(panel, parts);
  // The widget spans y -80 to -270, between the money row, which ends at -5, and the claim button,
  // which starts at -385. Its pointer is not kept in parts.
  AddProgress(panel, {0, -175}, true);
  BuildClaim(panel, parts);

  // Below the card: appears after a while, for a player who wants no video.
  RectTransform* skip = MakeRect("Skip Button", panel, {0.5f, 0}, {0.5f, 0}, {0, -90}, {320, 100});
  AddImage(skip, "UI/Popups/button_skip");
  AddShadowedText(MakeRect("Label", skip, {0, 0}, {1, 1}, {0, 4}, {-20, -10}), "No, thanks", "LeagueSpartan-Bold",
                  48, TextAnchor::MiddleCenter);
  auto* skipButton = skip->gameObject()->AddComponent<ButtonBase>();
  skipButton->AnimationObject = skip;
  ui::UiRole::Set(skip->gameObject(), ui::roles::kSkip);
  parts.skipButton = skipButton;

  // The animator shares the panel's object with the controller and is already there when the
  // controller is added.
  panel->gameObject()->AddComponent<anim::Animator>(anim::LoadController("Animations/Popups/SuccessEntrance"));
  auto* controller = panel->gameObject()->AddComponent<SuccessPopupController>();
  controller->SetParts(parts);
  return controller;
}

// Layer 0 is written out because the role follows it in the initialiser. It puts this card under
// popups with a higher layer, such as the settings at 40.
const RegisterPopup kSuccessPopup{{PopupType::Success, BuildSuccess, 0, ui::roles::kPopupSuccess}};

}  // namespace
}  // namespace scenes::popups
