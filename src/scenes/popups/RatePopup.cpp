// Asks the player to rate the game in the store, or later.
#include "popups/RatePopupController.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

PopupBase* BuildRatePopup(platform::Transform* layer) {
  return BuildTwoButtonPopup<RatePopupController>(layer, {
      .name = "Rate Popup",
      .title = "RATE US",
      .art = "UI/Popups/rate_art",
      .artPosition = {0, 200},
      .artSize = {480, 260},
      .body = "Enjoying the counter?\nTell us in the store!",
      .bodyPosition = {0, -60},
      .main = "RATE",
      .mainRole = platform::ui::roles::kRate,
      .other = "LATER"
  });
}

const RegisterPopup kRatePopup{{PopupType::Rate, BuildRatePopup, 50}};

}  // namespace
}  // namespace scenes::popups
