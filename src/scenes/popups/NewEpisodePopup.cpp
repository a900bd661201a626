// A new episode begins: its icon and name, and play.
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/ImageOutline.h"
#include "popups/NewEpisodePopupController.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

// Parts is filled in as the pieces are built and handed over in one call at the end, so each
// pointer must be set before SetParts. The three icon pictures start with the default icon and the
// name starts empty.
PopupBase* BuildNewEpisode(Transform* layer) {
  RectTransform* panel = MakePanel("New Episode Popup", layer, kSmallCardSize);
  AddRibbon(panel, "UI/Popups/ribbon", "NEW EPISODE!");
  AddArt(panel, "UI/Popups/new_episode_art", {0, 110}, {600, 415});

  NewEpisodePopupController::Parts parts;
  // The icon: a dark copy behind for depth, then the icon's shape as a mask holding the icon with a
  // cream rim inside its outline.
  RectTransform* back = MakeRect("Icon Back", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {300, 300});
  // Sits at height 80 while the mask sits at 92, so 12 units of the dark copy show below the icon.
  // The same size and the same kept aspect on both make the shapes match.
  parts.episodeIconBack = AddImage(back, "Episodes/default_icon", Color::Hex(kOutline));
  parts.episodeIconBack->SetPreserveAspect(true);
  parts.episodeIconBack->SetRaycastTarget(false);
  RectTransform* maskRect = MakeRect("Icon Mask", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 92}, {300, 300});
  parts.episodeIconMask = AddImage(maskRect, "Episodes/default_icon");
  parts.episodeIconMask->SetPreserveAspect(true);
  parts.episodeIconMask->SetRaycastTarget(false);
  auto* outline = maskRect->gameObject()->AddComponent<ImageOutline>();
  outline->SetColor(Color::Hex(kCream));
  outline->SetWidth(10);
  // The 14 insets the icon on each side, leaving 300 - 28 = 272. That is more than the outline's
  // width of 10, so the rim is not covered by the icon's box.
  RectTransform* icon = MakeFill("Icon", maskRect, 14);
  parts.episodeIcon = AddImage(icon, "Episodes/default_icon");
  parts.episodeIcon->SetPreserveAspect(true);
  parts.episodeIcon->SetRaycastTarget(false);

  RectTransform* name = MakeRect("Episode Name", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {760, 110});
  parts.episodeName = AddText(name, "", "LeagueSpartan-Black", 86, Color::Hex(kOutline), TextAnchor::MiddleCenter);
  // Play and close are separate controls: play travels inside the parts, while the close button
  // goes through SetCloseButton as in the other popups.
  parts.playButton = MakeButton("Play Button", panel, "UI/Popups/button_primary", "PLAY", {0.5f, 0}, {0, 140},
                                {560, 170});
  ui::UiRole::Set(parts.playButton->gameObject(), ui::roles::kNext);
  auto* controller = panel->gameObject()->AddComponent<NewEpisodePopupController>();
  controller->SetParts(parts);
  controller->SetCloseButton(AddCloseButton(panel));
  return controller;
}

const RegisterPopup kNewEpisodePopup{{PopupType::NewEpisode, BuildNewEpisode, 20}};

}  // namespace
}  // namespace scenes::popups
