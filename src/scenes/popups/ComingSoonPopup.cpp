// Every episode played: new ones are on their way.
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/ComingSoonPopupController.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;

// Builds the card from the back forwards: ribbon, art and text first, then the controller on the
// panel itself. The close button is the only control made here, so SetCloseButton must receive it.
PopupBase* BuildComingSoon(Transform* layer) {
  RectTransform* panel = MakePanel("Coming Soon Popup", layer, kSmallCardSize);
  AddRibbon(panel, "UI/Popups/ribbon", "COMING SOON");
  AddArt(panel, "UI/Popups/coming_soon_art", {0, 130}, {520, 396});
  AddBody(panel, "You have played every episode.\nNew ones are on their way!", {0, -210}, {760, 200}, 50);
  auto* controller = panel->gameObject()->AddComponent<ComingSoonPopupController>();
  controller->SetCloseButton(AddCloseButton(panel));
  return controller;
}

// The builder sits in an unnamed namespace, so this static object is what links it to
// PopupType::ComingSoon.
const RegisterPopup kComingSoonPopup{{PopupType::ComingSoon, BuildComingSoon, 30, ui::roles::kPopupFinal}};

}  // namespace
}  // namespace scenes::popups
