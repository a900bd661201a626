/*
 * Keeps the list of popup builders sorted by drawing layer, and makes the pieces their cards are
 * put together from. Static RegisterPopup objects fill the list while the program initialises, and
 * Registry() then hands it out for reading. A builder calls MakePanel first and passes the
 * rectangle it gets to the Add functions, which hang their pieces on it as children.
 * MakeTwoButtonCard runs that whole sequence for the simplest cards, leaving the controller to its
 * caller.
 */
#include "scenes/popups/PopupKit.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/level/EpisodeProgressView.h"

namespace scenes::popups {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

namespace {
constexpr Vec2 kProgressSize{760, 190};
constexpr Vec2 kButtonSize{380, 150};

// The list is created on the first call, so a RegisterPopup in another file can add to it during
// static initialisation, whichever file is initialised first.
std::vector<PopupRegistration>& Rows() {
  static std::vector<PopupRegistration> rows;
  return rows;
}
}  // namespace

RegisterPopup::RegisterPopup(PopupRegistration registration) {
  auto& rows = Rows();
  // Stable: popups of one layer keep the order their files registered in.
  const auto place = std::upper_bound(rows.begin(), rows.end(), registration.layer,
                                      [](int layer, const PopupRegistration& row) { return layer < row.layer; });
  // upper_bound finds the first row with a greater layer: with rows at 0, 40 and 60, a new 50 goes
  // before the 60, and a second 50 goes after the first.
  rows.insert(place, registration);
}

const std::vector<PopupRegistration>& Registry() { return Rows(); }

RectTransform* MakePanel(const std::string& name, Transform* layer, Vec2 size) {
  RectTransform* panel = MakeRect(name, layer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, size);
  panel->gameObject()->SetActive(false);
  AddImage(panel, "UI/Popups/panel");
  return panel;
}

// Height, title offset and font follow the width. At 820 the ribbon is 216 high with a font of 70;
// at 690 it is about 182 high with a font of 59.5. The label's 90 height inset does not scale, so
// a much narrower ribbon would squeeze the title.
void AddRibbon(RectTransform* card, const char* sprite, const std::string& title, float width) {
  RectTransform* ribbon = MakeRect("Ribbon", card, {0.5f, 1}, {0.5f, 1}, {0, -10}, {width, 216 * width / kWideRibbon});
  AddImage(ribbon, sprite)->SetRaycastTarget(false);
  RectTransform* label = MakeRect("Title", ribbon, {0, 0}, {1, 1}, {0, 20 * width / kWideRibbon}, {-0.19f * width, -90});
  AddShadowedText(label, title, "LeagueSpartan-Black", 66 * width / kWideRibbon + 4, TextAnchor::MiddleCenter);
}

ButtonBase* AddCloseButton(RectTransform* card) {
  RectTransform* rect = MakeRect("Close Button", card, {1, 1}, {1, 1}, {-34, -34}, {124, 124});
  AddImage(rect, "UI/Popups/close_button");
  auto* button = rect->gameObject()->AddComponent<ButtonBase>();
  button->AnimationObject = rect;
  ui::UiRole::Set(rect->gameObject(), ui::roles::kClose);
  return button;
}

void AddArt(RectTransform* card, const char* sprite, Vec2 position, Vec2 size) {
  RectTransform* art = MakeRect("Art", card, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  AddImage(art, sprite)->SetRaycastTarget(false);
}

ui::Text* AddBody(RectTransform* card, const std::string& text, Vec2 position, Vec2 size, float fontSize) {
  RectTransform* rect = MakeRect("Body", card, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto* body = AddText(rect, text, "Lato-Bold", fontSize, Color::Hex(kOutline), TextAnchor::MiddleCenter);
  body->SetWrap(true);
  return body;
}

// The pair is returned as main, then other, though the other is created first. Callers rely on
// that order, since both have the same type. The centres are 410 apart and each button is 380
// wide, which leaves a gap of 30. Object names come from the captions, as in "LATER Button".
std::pair<ButtonBase*, ButtonBase*> AddButtonPair(RectTransform* card, const char* main, const char* mainRole,
                                                  const char* other) {
  ButtonBase* second = MakeButton(std::string(other) + " Button", card, "UI/Popups/button_blue", other, {0.5f, 0},
                                  {-205, 140}, kButtonSize);
  ButtonBase* first = MakeButton(std::string(main) + " Button", card, "UI/Popups/button_primary", main, {0.5f, 0},
                                 {205, 140}, kButtonSize);
  ui::UiRole::Set(first->gameObject(), mainRole);
  ui::UiRole::Set(second->gameObject(), ui::roles::kClose);
  return {first, second};
}

// The buttons go out through the reference because the controller that needs them is not there
// yet: BuildTwoButtonPopup adds it to the returned object and then calls SetButtons.
GameObject* MakeTwoButtonCard(Transform* layer, const TwoButtonCard& card, std::pair<ButtonBase*, ButtonBase*>& buttons) {
  RectTransform* panel = MakePanel(card.name, layer, kMetaCardSize);
  AddRibbon(panel, "UI/Popups/ribbon", card.title);
  AddArt(panel, card.art, card.artPosition, card.artSize);
  AddBody(panel, card.body, card.bodyPosition);
  buttons = AddButtonPair(panel, card.main, card.mainRole, card.other);
  return panel->gameObject();
}

EpisodeProgress* AddProgress(RectTransform* card, Vec2 position, bool inSuccessPopup) {
  RectTransform* holder = MakeRect("Episode Progress", card, {0.5f, 0.5f}, {0.5f, 0.5f}, position, kProgressSize);
  return level::BuildEpisodeProgress(holder, kProgressSize, inSuccessPopup);
}

}  // namespace scenes::popups
