// The level lost: the episode's progress, try again or close.
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/FailPopupController.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;

// Both ways out of the card, the retry button and the close cross, are handed to the controller,
// which is added only after the retry button exists.
PopupBase* BuildFail(Transform* layer) {
  RectTransform* panel = MakePanel("Fail Popup", layer, kSmallCardSize);
  AddRibbon(panel, "UI/Popups/ribbon_fail", "LEVEL FAILED");
  AddArt(panel, "UI/Popups/fail_art", {0, 190}, {340, 284});
  AddProgress(panel, {0, -80}, false);
  // Anchored to the middle of the card's bottom edge and raised by 140, so it keeps its distance
  // from that edge if the card's height changes.
  auto* tryButton = MakeButton("Try Again Button", panel, "UI/Popups/button_secondary", "TRY AGAIN", {0.5f, 0},
                               {0, 140}, {560, 170});
  // The role marks this button as the retry one, apart from its name and caption.
  ui::UiRole::Set(tryButton->gameObject(), ui::roles::kRetry);
  auto* controller = panel->gameObject()->AddComponent<FailPopupController>();
  controller->SetTryButton(tryButton);
  controller->SetCloseButton(AddCloseButton(panel));
  return controller;
}

const RegisterPopup kFailPopup{{PopupType::Fail, BuildFail, 10}};

}  // namespace
}  // namespace scenes::popups
