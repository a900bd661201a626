/*
 * Builds five popups in code: settings, rate, update, notification and the episodes map. The first
 * four share one recipe: MakeCard makes an inactive panel, small helpers add what it needs, and
 * the controller is added near the end and handed the finished buttons. The map is a full-screen
 * panel with a sideways carousel instead, and its cards and dots come from templates registered by
 * name. Each builder returns its controller and leaves showing and closing to the popup code.
 * Positions are offsets from anchors, so moving one piece often means checking its neighbours.
 */
#include "scenes/MetaPopups.h"

#include <tuple>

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
#include "popups/NotificationPopupController.h"
#include "popups/RatePopupController.h"
#include "popups/SettingsPopupController.h"
#include "popups/ToggleButton.h"
#include "popups/UpdatePopupController.h"
#include "scenes/SceneKit.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

// Taller than the other cards, to hold four setting rows with the rate button under them.
constexpr Vec2 kSettingsCardSize{900, 1300};
constexpr Vec2 kCardSize{880, 1080};
constexpr float kRibbonWidth = 690;
constexpr Vec2 kButtonSize{380, 150};
// The map: cards at their template size 540 wide, 60 apart; the centred one at 1.2 times.
constexpr Vec2 kEpisodeCardSize{540, 726};
constexpr float kEpisodeCardSpacing = 60;
// Leaves room for the enlarged card: 726 * 1.2 is about 871.
constexpr float kCarouselHeight = 1000;
constexpr std::uint32_t kSelectedDot = 0xffd23f;

// The panel's own rectangle is the card's, so scaling the panel scales the card about its centre.
// Built inactive: the popup manager wakes it, and its set-up hides it again.
RectTransform* MakeCard(const std::string& name, Transform* layer, Vec2 size) {
  RectTransform* panel = MakeRect(name, layer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, size);
  panel->gameObject()->SetActive(false);
  AddImage(panel, "UI/Popups/panel");
  return panel;
}

void AddTitle(RectTransform* card, const std::string& title) {
  // The height follows the width in the picture's proportion of 820 to 216: 216 * 690 / 820 is
  // about 182.
  RectTransform* ribbon = MakeRect("Ribbon", card, {0.5f, 1}, {0.5f, 1}, {0, -10}, {kRibbonWidth, 216 * kRibbonWidth / 820});
  AddImage(ribbon, "UI/Popups/ribbon")->SetRaycastTarget(false);
  // With stretched anchors the size is a difference from the ribbon's: 690 - 131 leaves about 559
  // for the text, and 182 - 90 about 92 in height.
  RectTransform* label = MakeRect("Title", ribbon, {0, 0}, {1, 1}, {0, 17}, {-0.19f * kRibbonWidth, -90});
  AddShadowedText(label, title, "LeagueSpartan-Black", 60, TextAnchor::MiddleCenter);
}

ButtonBase* AddClose(RectTransform* card) {
  // Centred 34 in from the card's corner and 124 wide, so it reaches 62 - 34 = 28 past both edges.
  RectTransform* rect = MakeRect("Close Button", card, {1, 1}, {1, 1}, {-34, -34}, {124, 124});
  AddImage(rect, "UI/Popups/close_button");
  auto* button = rect->gameObject()->AddComponent<ButtonBase>();
  // The button animates its own rectangle, so the press does not move the card.
  button->AnimationObject = rect;
  ui::UiRole::Set(rect->gameObject(), ui::roles::kClose);
  return button;
}

void AddArt(RectTransform* card, const char* sprite, Vec2 position, Vec2 size) {
  RectTransform* art = MakeRect("Art", card, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  // Decoration takes no touches, here and in the other helpers, so it cannot swallow a tap meant
  // for a button.
  AddImage(art, sprite)->SetRaycastTarget(false);
}

void AddBody(RectTransform* card, const std::string& text, Vec2 position) {
  RectTransform* rect = MakeRect("Body", card, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {760, 200});
  AddText(rect, text, "Lato-Bold", 48, Color::Hex(kOutline), TextAnchor::MiddleCenter)->SetWrap(true);
}

// Two buttons side by side at the card's foot: the main one on the right.
// The other one closes the popup, and carries the close role.
std::pair<ButtonBase*, ButtonBase*> AddButtonPair(RectTransform* card, const char* main, const char* mainRole,
                                                  const char* other) {
  // The left button spans -395 to -15 from the card's middle and the right one 15 to 395, which
  // leaves a gap of 30 and a margin of 45 on a card 880 wide.
  ButtonBase* second = MakeButton(std::string(other) + " Button", card, "UI/Popups/button_blue", other, {0.5f, 0},
                                  {-205, 140}, kButtonSize);
  ButtonBase* first = MakeButton(std::string(main) + " Button", card, "UI/Popups/button_primary", main, {0.5f, 0},
                                 {205, 140}, kButtonSize);
  ui::UiRole::Set(first->gameObject(), mainRole);
  ui::UiRole::Set(second->gameObject(), ui::roles::kClose);
  // The main button comes first although it is built second; callers unpack the pair in this
  // order.
  return {first, second};
}

// --- settings ------------------------------------------------------------------------------------

// A switch: the off track, the on track over it, and the two knobs at the track's ends.
ToggleButton* AddSwitch(RectTransform* row, const char* name) {
  // Pinned by its right edge, 30 in from the row's end. This rectangle also carries the off track,
  // the one picture of the switch that still takes touches, so a tap anywhere on it reaches the
  // toggle.
  RectTransform* rect = MakeRect("Switch", row, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {200, 96}, {1, 0.5f});
  ui::Image* offTrack = AddImage(rect, "UI/Settings/toggle_off");
  RectTransform* onRect = MakeFill("On Track", rect);
  ui::Image* onTrack = AddImage(onRect, "UI/Settings/toggle_on");
  onTrack->SetRaycastTarget(false);
  // The knobs sit 52 to either side of the middle; at 84 wide they end at 94, which is 6 short of
  // the track's end at 100.
  RectTransform* offKnob = MakeRect("Knob Off", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {-52, 0}, {84, 84});
  AddImage(offKnob, "UI/Settings/knob_off")->SetRaycastTarget(false);
  RectTransform* onKnob = MakeRect("Knob On", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {52, 0}, {84, 84});
  AddImage(onKnob, "UI/Settings/knob_on")->SetRaycastTarget(false);
  auto* toggle = rect->gameObject()->AddComponent<ToggleButton>();
  // The on knob is passed first, the reverse of the order they are built in; swapping the two
  // would show the wrong knob for each state.
  toggle->SetKnobs(onKnob, offKnob);
  toggle->SetTracks(onTrack, offTrack);
  // The setting's name goes with the role, as all four switches share the same one.
  ui::UiRole::Set(rect->gameObject(), ui::roles::kSwitch, name);
  return toggle;
}

ToggleButton* AddSettingRow(RectTransform* card, int row, const char* icon, const std::string& label,
                            const char* name) {
  // Rows hang from the card's top, one every 170: row 0 starts at -260 and row 3 at -770. With a
  // height of 150 that leaves 20 between rows, and the last ends at -920, above the rate button,
  // whose top is at -1050.
  RectTransform* rect =
      MakeRect(label + " Row", card, {0.5f, 1}, {0.5f, 1}, {0, -260.0f - 170.0f * static_cast<float>(row)}, {760, 150},
               {0.5f, 1});
  RectTransform* iconRect = MakeRect("Icon", rect, {0, 0.5f}, {0, 0.5f}, {70, 0}, {110, 110});
  AddImage(iconRect, icon)->SetRaycastTarget(false);
  // Between the icon (to 125) and the switch (from 530).
  RectTransform* text = MakeRect("Label", rect, {0, 0}, {1, 1}, {-50, 0}, {-410, 0});
  // A longer label shrinks from 54 down to 30 instead of running under the switch.
  AddText(text, label, "LeagueSpartan-Black", 54, Color::Hex(kOutline), TextAnchor::MiddleLeft)->SetBestFit(true, 30, 54);
  // A line separates a row from the next, in the middle of the gap of 20, so the last row has
  // none. The 3 is the index of that last row and must change if a row is added.
  if (row < 3) {
    RectTransform* rule = MakeRect("Rule", rect, {0, 0}, {1, 0}, {0, -10}, {-40, 4});
    AddImage(rule, nullptr, Color{0.353f, 0.231f, 0.18f, 0.18f})->SetRaycastTarget(false);
  }
  return AddSwitch(rect, name);
}

}  // namespace

PopupBase* BuildSettingsPopup(Transform* layer) {
  RectTransform* card = MakeCard("Settings Popup", layer, kSettingsCardSize);
  AddTitle(card, "SETTINGS");
  SettingsPopupController::Parts parts;
  // The row number only places the row; the last argument is the name its switch is known by.
  parts.musicToggle = AddSettingRow(card, 0, "UI/Settings/icon_music", "Music", "music");
  parts.soundToggle = AddSettingRow(card, 1, "UI/Settings/icon_sound", "Sound", "sound");
  parts.vibrationToggle = AddSettingRow(card, 2, "UI/Settings/icon_vibration", "Vibration", "vibration");
  parts.notifToggle = AddSettingRow(card, 3, "UI/Settings/icon_notifications", "Notifications", "notification");

  RectTransform* rate = MakeRect("Rate Button", card, {0.5f, 0}, {0.5f, 0}, {0, 170}, {560, 160});
  AddImage(rate, "UI/Popups/button_primary");
  RectTransform* rateIcon = MakeRect("Icon", rate, {0, 0.5f}, {0, 0.5f}, {84, 6}, {96, 96});
  AddImage(rateIcon, "UI/Settings/icon_rate")->SetRaycastTarget(false);
  AddShadowedText(MakeRect("Label", rate, {0, 0}, {1, 1}, {50, 8}, {-140, -30}), "RATE US", "LeagueSpartan-Black", 64,
                  TextAnchor::MiddleCenter);
  // Unlike the cards built with AddButtonPair, this one has a single button at its foot, so
  // closing is left to the cross added below.
  parts.rateButton = rate->gameObject()->AddComponent<ButtonBase>();
  parts.rateButton->AnimationObject = rate;
  ui::UiRole::Set(rate->gameObject(), ui::roles::kRate);

  // The version line sits under the card.
  RectTransform* version = MakeRect("Version", card, {0.5f, 0}, {0.5f, 0}, {0, -50}, {760, 60});
  // Empty here; the controller writes the version when it is injected.
  parts.versionText = AddShadowedText(version, "", "LeagueSpartan-Bold", 40, TextAnchor::MiddleCenter);

  auto* controller = card->gameObject()->AddComponent<SettingsPopupController>();
  controller->SetParts(parts);
  // The cross is made last, which puts it after the ribbon and the rows among the card's children.
  controller->SetCloseButton(AddClose(card));
  return controller;
}

// This card has no corner cross, and neither have the update and notification cards: their second
// button carries the close role instead.
PopupBase* BuildRatePopup(Transform* layer) {
  RectTransform* card = MakeCard("Rate Popup", layer, kCardSize);
  AddTitle(card, "RATE US");
  AddArt(card, "UI/Popups/rate_art", {0, 200}, {480, 260});
  AddBody(card, "Enjoying the counter?\nTell us in the store!", {0, -60});
  auto [rate, later] = AddButtonPair(card, "RATE", ui::roles::kRate, "LATER");
  auto* controller = card->gameObject()->AddComponent<RatePopupController>();
  controller->SetButtons(rate, later);
  return controller;
}

PopupBase* BuildUpdatePopup(Transform* layer) {
  RectTransform* card = MakeCard("Update Popup", layer, kCardSize);
  AddTitle(card, "UPDATE");
  AddArt(card, "UI/Popups/update_art", {0, 170}, {320, 320});
  AddBody(card, "A new version is in the store,\nwith fresh foods and fixes.", {0, -90});
  // The controller hides the later button for a required update, so it must get the two in this
  // order.
  auto [update, later] = AddButtonPair(card, "UPDATE", ui::roles::kUpdate, "LATER");
  auto* controller = card->gameObject()->AddComponent<UpdatePopupController>();
  controller->SetButtons(update, later);
  return controller;
}

PopupBase* BuildNotificationPopup(Transform* layer) {
  RectTransform* card = MakeCard("Notification Popup", layer, kCardSize);
  AddTitle(card, "NOTIFICATIONS");
  AddArt(card, "UI/Popups/notification_art", {0, 170}, {320, 320});
  AddBody(card, "Allow notifications to hear\nwhen your customers are back.", {0, -90});
  // The second button refuses and closes, so it takes the close role like the later buttons above.
  auto [ok, refuse] = AddButtonPair(card, "OK", ui::roles::kAllow, "NOT NOW");
  auto* controller = card->gameObject()->AddComponent<NotificationPopupController>();
  controller->SetButtons(ok, refuse);
  return controller;
}

// --- episodes map ------------------------------------------------------------------------------------

namespace {

// Template for one card of the map. It wires the item's container, picture, name and lock marker
// directly, so an EpisodesItem on a new card design needs the same four set.
GameObject* BuildEpisodeCard(Transform* parent) {
  RectTransform* card = MakeRect("Episode Card", parent, {0, 1}, {0, 1}, {0, 0}, kEpisodeCardSize);
  // The card's pictures let touches through, so a drag that starts on a card lands on the scroll
  // view's own picture behind it.
  AddImage(card, "UI/Map/card")->SetRaycastTarget(false);
  auto* item = card->gameObject()->AddComponent<EpisodesItem>();
  ui::UiRole::Set(card->gameObject(), ui::roles::kEpisode);
  RectTransform* container = MakeFill("Container", card);
  item->_container = container->gameObject();
  RectTransform* icon = MakeRect("Icon", container, {0.5f, 1}, {0.5f, 1}, {0, -70}, {340, 340}, {0.5f, 1});
  item->_image = AddImage(icon, "Episodes/default_icon");
  // Keeps an episode picture that is not square from being stretched into the 340 square.
  item->_image->SetPreserveAspect(true);
  item->_image->SetRaycastTarget(false);
  RectTransform* name = MakeRect("Name", container, {0, 0}, {1, 0}, {0, 90}, {-60, 110}, {0.5f, 0});
  ui::Text* text = AddText(name, "", "LeagueSpartan-Black", 64, Color::Hex(kOutline), TextAnchor::MiddleCenter);
  // Long episode names shrink to as little as 32 to stay within the card's width less 60.
  text->SetBestFit(true, 32, 64);
  item->_name = text;
  // Centred on the icon: the icon runs from 70 to 410 below the top and the marker from 160 to
  // 320, so both have their middle at 240.
  RectTransform* locked = MakeRect("Locked", container, {0.5f, 1}, {0.5f, 1}, {0, -160}, {160, 160}, {0.5f, 1});
  AddImage(locked, "UI/Map/locked_marker")->SetRaycastTarget(false);
  item->_locked = locked->gameObject();
  return card->gameObject();
}

// Template for one page dot; the controller is given the colour that marks the selected one.
GameObject* BuildEpisodeDot(Transform* parent) {
  RectTransform* dot = MakeRect("Dot", parent, {0, 1}, {0, 1}, {0, 0}, {36, 36});
  AddImage(dot, "UI/Map/dot")->SetRaycastTarget(false);
  return dot->gameObject();
}

void RegisterEpisodeTemplates() {
  // The popup can be built more than once in a run. Both templates are registered together, so
  // finding the card's is enough to skip both.
  if (Prefabs::Exists(kEpisodeCardTemplate)) return;
  Prefabs::Register(kEpisodeCardTemplate, BuildEpisodeCard);
  Prefabs::Register(kEpisodeDotTemplate, BuildEpisodeDot);
}

}  // namespace

PopupBase* BuildEpisodesPopup(Transform* layer) {
  // Comes first, since the controller's parts below ask for both templates by name.
  RegisterEpisodeTemplates();
  // The map spans the screen; it fades and never scales.
  RectTransform* panel = MakeFill("Episodes Popup", layer);
  panel->gameObject()->SetActive(false);
  // The group gives the whole map one opacity to fade by.
  panel->gameObject()->AddComponent<ui::CanvasGroup>();

  // The ribbon's middle is at 500 + 140 = 640 and its lower edge at 532, which is 32 above the
  // carousel.
  RectTransform* title = MakeRect("Ribbon", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kCarouselHeight / 2 + 140},
                                  {820, 216});
  AddImage(title, "UI/Popups/ribbon")->SetRaycastTarget(false);
  AddShadowedText(MakeRect("Title", title, {0, 0}, {1, 1}, {0, 20}, {-160, -90}), "EPISODES", "LeagueSpartan-Black",
                  70, TextAnchor::MiddleCenter);

  // The whole width scrolls, so a drag anywhere across the cards moves them.
  RectTransform* view = MakeRect("Scroll View", panel, {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, kCarouselHeight});
  // Fully transparent, but it gives the scroll view a surface for the finger where no card takes
  // the touch.
  AddImage(view, nullptr, Color{0, 0, 0, 0});
  auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
  ui::UiRole::Set(view->gameObject(), ui::roles::kCarousel);
  // Cards move sideways only.
  scroll->SetVertical(false);
  // The carousel snaps by itself when the finger lifts; a glide would fight the snap.
  scroll->SetInertia(false);
  // Anchored and pivoted at the view's left edge with no width of its own: it grows to the right
  // as the layout group fits it to its cards, while the stretched anchors keep it as tall as the
  // view.
  RectTransform* content = MakeRect("Content", view, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
  auto* row = content->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  row->SetSpacing(kEpisodeCardSpacing);
  row->SetChildAlignment(TextAnchor::MiddleLeft);
  // Without the fitted width the content would stay at zero and the scroll view would have no
  // range to move in.
  row->SetFitWidthToContent(true);
  scroll->SetContent(content);

  // The page dots and the close cross stand on a dark footer of their own, so neither sits on the
  // level screen's chain or its tap prompt behind the map.
  RectTransform* footer = MakeRect("Footer", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -kCarouselHeight / 2 - 150},
                                   {460, 290});
  AddImage(footer, "UI/Toast/panel")->SetRaycastTarget(false);
  // The dots are centred at -552 and the cross at -690, both inside the footer, which runs from
  // -505 to -795. They are built after it, so they lie over it.
  RectTransform* dots = MakeRect("Dots", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -kCarouselHeight / 2 - 52}, {800, 40});
  auto* dotRow = dots->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  // With dots 36 wide this puts one every 60.
  dotRow->SetSpacing(24);
  dotRow->SetChildAlignment(TextAnchor::MiddleCenter);

  RectTransform* close = MakeRect("Close Button", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -kCarouselHeight / 2 - 190},
                                  {150, 150});
  AddImage(close, "UI/Popups/close_button");
  auto* closeButton = close->gameObject()->AddComponent<ButtonBase>();
  closeButton->AnimationObject = close;
  ui::UiRole::Set(close->gameObject(), ui::roles::kClose);

  auto* controller = panel->gameObject()->AddComponent<EpisodesPopupController>();
  EpisodesPopupController::Parts parts;
  // The controller gets the layout group rather than the bare rectangle, so it can reach the row's
  // spacing as well.
  parts.content = row;
  parts.scrollRect = scroll;
  parts.itemPrefab = VisualTemplate(kEpisodeCardTemplate);
  parts.dotsContainer = dots;
  parts.dotPrefab = VisualTemplate(kEpisodeDotTemplate);
  parts.selectedDotColor = Color::Hex(kSelectedDot);
  controller->SetParts(parts);
  // Unlike the cards with two buttons, the map has no other way out among its parts, so the cross
  // must be handed over.
  controller->SetCloseButton(closeButton);
  return controller;
}

}  // namespace scenes
