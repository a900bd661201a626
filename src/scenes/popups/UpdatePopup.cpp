// A new version is in the store: update, or later.
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/UpdatePopupController.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

PopupBase* BuildUpdatePopup(Transform* layer) {
  RectTransform* card = MakePanel("Update Popup", layer, kMetaCardSize);
  AddRibbon(card, "UI/Popups/ribbon", "UPDATE");
  AddArt(card, "UI/Popups/update_art", {0, 170}, {320, 320});
  AddBody(card, "A new version is in the store,\nwith fresh foods and fixes.", {0, -90});
  auto [update, later] = AddButtonPair(card, "UPDATE", ui::roles::kUpdate, "LATER");
  auto* controller = card->gameObject()->AddComponent<UpdatePopupController>();
  controller->SetButtons(update, later);
  return controller;
}

const RegisterPopup kUpdatePopup{{PopupType::Update, BuildUpdatePopup, 60}};

}  // namespace
}  // namespace scenes::popups
