// Asks to allow notifications, or not now.
#include "popups/NotificationPopupController.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

// The picture spans y 10 to 330 (170 ± 160) and the text, at its default height of 200, spans -190
// to 10, so the two meet without overlapping.
PopupBase* BuildNotificationPopup(platform::Transform* layer) {
  return BuildTwoButtonPopup<NotificationPopupController>(layer, {
      .name = "Notification Popup",
      .title = "NOTIFICATIONS",
      .art = "UI/Popups/notification_art",
      .artPosition = {0, 170},
      .artSize = {320, 320},
      .body = "Allow notifications to hear\nwhen your customers are back.",
      .bodyPosition = {0, -90},
      .main = "OK",
      .mainRole = platform::ui::roles::kAllow,
      .other = "NOT NOW"
  });
}

// Layer 70 draws over the update popup (60) and the rating popup (50). The role is left out, so
// the panel carries plain kPopup.
const RegisterPopup kNotificationPopup{{PopupType::Notification, BuildNotificationPopup, 70}};

}  // namespace
}  // namespace scenes::popups
