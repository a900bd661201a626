// Asks the player to rate the game in the store, or later.
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/RatePopupController.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

PopupBase* BuildRatePopup(Transform* layer) {
  RectTransform* card = MakePanel("Rate Popup", layer, kMetaCardSize);
  AddRibbon(card, "UI/Popups/ribbon", "RATE US");
  AddArt(card, "UI/Popups/rate_art", {0, 200}, {480, 260});
  AddBody(card, "Enjoying the counter?\nTell us in the store!", {0, -60});
  auto [rate, later] = AddButtonPair(card, "RATE", ui::roles::kRate, "LATER");
  auto* controller = card->gameObject()->AddComponent<RatePopupController>();
  controller->SetButtons(rate, later);
  return controller;
}

const RegisterPopup kRatePopup{{PopupType::Rate, BuildRatePopup, 50}};

}  // namespace
}  // namespace scenes::popups
