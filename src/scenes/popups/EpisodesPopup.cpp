// The episodes map: a carousel of the episodes' cards with their dots.
#include "platform/core/Prefab.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/EpisodesItem.h"
#include "popups/EpisodesPopupController.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

// The map: cards at their template size 540 wide, 60 apart; the centred one at 1.2 times.
constexpr const char* kEpisodeCardTemplate = "Templates/Popups/EpisodeCard";
constexpr const char* kEpisodeDotTemplate = "Templates/Popups/EpisodeDot";
constexpr Vec2 kEpisodeCardSize{540, 726};
constexpr float kEpisodeCardSpacing = 60;
// Leaves room for the enlarged centre card: 726 * 1.2 is about 871 high, so some 64 units stay
// free above and below it.
constexpr float kCarouselHeight = 1000;
constexpr std::uint32_t kSelectedDot = 0xffd23f;

GameObject* BuildEpisodeCard(Transform* parent) {
  RectTransform* card = MakeRect("Episode Card", parent, {0, 1}, {0, 1}, {0, 0}, kEpisodeCardSize);
  // The card's pictures take no raycasts, so a touch on them falls through to the clear picture of
  // the scroll view.
  AddImage(card, "UI/Map/card")->SetRaycastTarget(false);
  auto* item = card->gameObject()->AddComponent<EpisodesItem>();
  ui::UiRole::Set(card->gameObject(), ui::roles::kEpisode);
  RectTransform* container = MakeFill("Container", card);
  item->_container = container->gameObject();
  RectTransform* icon = MakeRect("Icon", container, {0.5f, 1}, {0.5f, 1}, {0, -70}, {340, 340}, {0.5f, 1});
  item->_image = AddImage(icon, "Episodes/default_icon");
  item->_image->SetPreserveAspect(true);
  item->_image->SetRaycastTarget(false);
  // The anchors span the card's width and the size is relative to it: 540 - 60 gives a name box
  // 480 wide, standing 90 above the bottom edge.
  RectTransform* name = MakeRect("Name", container, {0, 0}, {1, 0}, {0, 90}, {-60, 110}, {0.5f, 0});
  ui::Text* text = AddText(name, "", "LeagueSpartan-Black", 64, Color::Hex(kOutline), TextAnchor::MiddleCenter);
  // A long name shrinks to fit the box, from 64 down to 32 at the smallest.
  text->SetBestFit(true, 32, 64);
  item->_name = text;
  // Made after the icon, so it draws over it. Both share a centre: 160 + 80 / 2 = 240 below the
  // top edge, as 70 + 340 / 2 = 240 for the icon.
  RectTransform* locked = MakeRect("Locked", container, {0.5f, 1}, {0.5f, 1}, {0, -160}, {160, 160}, {0.5f, 1});
  AddImage(locked, "UI/Map/locked_marker")->SetRaycastTarget(false);
  item->_locked = locked->gameObject();
  return card->gameObject();
}

GameObject* BuildEpisodeDot(Transform* parent) {
  RectTransform* dot = MakeRect("Dot", parent, {0, 1}, {0, 1}, {0, 0}, {36, 36});
  AddImage(dot, "UI/Map/dot")->SetRaycastTarget(false);
  return dot->gameObject();
}

// Runs on each build of the popup. The check on the card's name covers the dot too, because the
// two are always registered together here; a template added later must stay behind the same check.
void RegisterEpisodeTemplates() {
  if (Prefabs::Exists(kEpisodeCardTemplate)) return;
  Prefabs::Register(kEpisodeCardTemplate, BuildEpisodeCard);
  Prefabs::Register(kEpisodeDotTemplate, BuildEpisodeDot);
}

// The templates must be registered first, because the controller's parts look them up by name
// further down. The row and the dots are left empty here: the controller is given the two prefabs
// and the containers instead.
PopupBase* BuildEpisodesPopup(Transform* layer) {
  RegisterEpisodeTemplates();
  // The map spans the screen; it fades and never scales.
  RectTransform* panel = MakeFill("Episodes Popup", layer);
  // The panel is switched off before its components and children are added, and it is returned
  // that way; nothing in this builder turns it on.
  panel->gameObject()->SetActive(false);
  panel->gameObject()->AddComponent<ui::CanvasGroup>();

  RectTransform* title = MakeRect("Ribbon", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kCarouselHeight / 2 + 140},
                                  {820, 216});
  AddImage(title, "UI/Popups/ribbon")->SetRaycastTarget(false);
  AddShadowedText(MakeRect("Title", title, {0, 0}, {1, 1}, {0, 20}, {-160, -90}), "EPISODES", "LeagueSpartan-Black",
                  70, TextAnchor::MiddleCenter);

  // The whole width scrolls, so a drag anywhere across the cards moves them.
  RectTransform* view = MakeRect("Scroll View", panel, {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, kCarouselHeight});
  // Fully clear, but it keeps its raycast target on, so a drag that starts in a gap between cards
  // still has something to hit.
  AddImage(view, nullptr, Color{0, 0, 0, 0});
  auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
  ui::UiRole::Set(view->gameObject(), ui::roles::kCarousel);
  scroll->SetVertical(false);
  // The carousel snaps by itself when the finger lifts; a glide would fight the snap.
  scroll->SetInertia(false);
  // Starts with no width, pinned to the view's left edge with its pivot there, so it grows to the
  // right as cards are added.
  RectTransform* content = MakeRect("Content", view, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
  auto* row = content->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  row->SetSpacing(kEpisodeCardSpacing);
  row->SetChildAlignment(TextAnchor::MiddleLeft);
  // The scroll range follows the number of cards: three take 3 * 540 + 2 * 60 = 1740, apart from
  // any padding.
  row->SetFitWidthToContent(true);
  scroll->SetContent(content);

  // The page dots and the close cross stand on a dark footer of their own, so neither sits on the
  // level screen's chain or its tap prompt behind the map.
  RectTransform* footer = MakeRect("Footer", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -kCarouselHeight / 2 - 150},
                                   {460, 290});
  // Made before the dots and the cross, which are its siblings and so draw over it. It reaches
  // from 505 to 795 below the centre; the dots lie at 532 to 572 and the cross at 615 to 765.
  AddImage(footer, "UI/Toast/panel")->SetRaycastTarget(false);
  RectTransform* dots = MakeRect("Dots", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -kCarouselHeight / 2 - 52}, {800, 40});
  auto* dotRow = dots->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  // With dots 36 wide, eight of them take 8 * 36 + 7 * 24 = 456, just inside the footer's 460.
  dotRow->SetSpacing(24);
  dotRow->SetChildAlignment(TextAnchor::MiddleCenter);

  RectTransform* close = MakeRect("Close Button", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -kCarouselHeight / 2 - 190},
                                  {150, 150});
  // Unlike the other pictures of this popup, this one stays a raycast target, since it has to
  // receive the press.
  AddImage(close, "UI/Popups/close_button");
  auto* closeButton = close->gameObject()->AddComponent<ButtonBase>();
  closeButton->AnimationObject = close;
  ui::UiRole::Set(close->gameObject(), ui::roles::kClose);

  auto* controller = panel->gameObject()->AddComponent<EpisodesPopupController>();
  EpisodesPopupController::Parts parts;
  // The layout group is passed here, not its rectangle, while the dots are passed as a plain
  // rectangle.
  parts.content = row;
  parts.scrollRect = scroll;
  parts.itemPrefab = VisualTemplate(kEpisodeCardTemplate);
  parts.dotsContainer = dots;
  parts.dotPrefab = VisualTemplate(kEpisodeDotTemplate);
  parts.selectedDotColor = Color::Hex(kSelectedDot);
  controller->SetParts(parts);
  controller->SetCloseButton(closeButton);
  return controller;
}

const RegisterPopup kEpisodesPopup{{PopupType::Episodes, BuildEpisodesPopup, 80}};

}  // namespace
}  // namespace scenes::popups
