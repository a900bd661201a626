// A new version is in the store: update, or later.
#include "popups/UpdatePopupController.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

PopupBase* BuildUpdatePopup(platform::Transform* layer) {
  // The fields must stay in the order TwoButtonCard declares them, as designated initialisers
  // require. "LATER" becomes the button that carries the close role.
  return BuildTwoButtonPopup<UpdatePopupController>(layer, {
      .name = "Update Popup",
      .title = "UPDATE",
      .art = "UI/Popups/update_art",
      .artPosition = {0, 170},
      .artSize = {320, 320},
      .body = "A new version is in the store,\nwith fresh foods and fixes.",
      .bodyPosition = {0, -90},
      .main = "UPDATE",
      .mainRole = platform::ui::roles::kUpdate,
      .other = "LATER"
  });
}

// Layer 60 places it over the rating popup (50) and under the notification one (70).
const RegisterPopup kUpdatePopup{{PopupType::Update, BuildUpdatePopup, 60}};

}  // namespace
}  // namespace scenes::popups
