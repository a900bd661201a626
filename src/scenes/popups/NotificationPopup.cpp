// Asks to allow notifications, or not now.
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/NotificationPopupController.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

PopupBase* BuildNotificationPopup(Transform* layer) {
  RectTransform* card = MakePanel("Notification Popup", layer, kMetaCardSize);
  AddRibbon(card, "UI/Popups/ribbon", "NOTIFICATIONS");
  AddArt(card, "UI/Popups/notification_art", {0, 170}, {320, 320});
  AddBody(card, "Allow notifications to hear\nwhen your customers are back.", {0, -90});
  auto [ok, refuse] = AddButtonPair(card, "OK", ui::roles::kAllow, "NOT NOW");
  auto* controller = card->gameObject()->AddComponent<NotificationPopupController>();
  controller->SetButtons(ok, refuse);
  return controller;
}

const RegisterPopup kNotificationPopup{{PopupType::Notification, BuildNotificationPopup, 70}};

}  // namespace
}  // namespace scenes::popups
