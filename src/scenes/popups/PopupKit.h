#pragma once
// The one kit the Game scene's popups are built with, and their registry.
//
// A popup is its controller (a PopupBase in src/popups/ whose type() names its PopupType) and one
// file here that builds its panel and registers the builder in the same file:
//
//   PopupBase* BuildDailyBonus(platform::Transform* layer) {
//     RectTransform* card = MakePanel("Daily Bonus Popup", layer, kMetaCardSize);
//     AddRibbon(card, "UI/Popups/ribbon", "DAILY BONUS");
//     ...  // its buttons tagged with the roles the player bot knows (claim, close, ...)
//     return card->gameObject()->AddComponent<DailyBonusPopupController>();
//   }
//   const RegisterPopup kDailyBonusPopup{{PopupType::DailyBonus, BuildDailyBonus, 50}};
//
// The Game scene's popup layer (scenes/GamePopups.h) builds every registered panel, inactive, in the
// order of their layers (higher over lower), and tags each as a popup labelled with its type's name,
// in the role it registered (plain "popup", or a kind such as "popup:success" that asks the bot for
// more than its buttons).
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/UiRoles.h"
#include "popups/PopupType.h"

namespace platform::ui {
class RectTransform;
class Text;
}  // namespace platform::ui
class ButtonBase;
class EpisodeProgress;
class PopupBase;

namespace scenes::popups {

struct PopupRegistration {
  PopupType type;
  // Builds the panel under the popups' layer, inactive, with its controller; returns the controller.
  PopupBase* (*build)(platform::Transform* layer);
  // Drawing order: a panel with a higher layer draws over one with a lower.
  int layer = 0;
  // The role the panel carries (platform/ui/UiRoles.h): kPopup, or a kind of popup.
  const char* role = platform::ui::roles::kPopup;
};

// One static object per popup, in its builder's file.
struct RegisterPopup {
  explicit RegisterPopup(PopupRegistration registration);
};

// Every registered popup, in drawing order.
const std::vector<PopupRegistration>& Registry();

// The cards' sizes: the level-end cards, the smaller cards, the meta popups' and the settings'.
inline constexpr platform::Vec2 kLevelEndCardSize{900, 1240};
inline constexpr platform::Vec2 kSmallCardSize{880, 1000};
inline constexpr platform::Vec2 kMetaCardSize{880, 1080};
inline constexpr platform::Vec2 kSettingsCardSize{900, 1300};
// The ribbon across a card's top: full width, or narrower on a card with a close button.
inline constexpr float kWideRibbon = 820;
inline constexpr float kNarrowRibbon = 690;

// The panel's own rectangle is the card's: scaling the panel scales the card about its centre.
// Built inactive: the manager wakes each panel once its settings are in, and the panel's set-up
// hides it again.
platform::ui::RectTransform* MakePanel(const std::string& name, platform::Transform* layer, platform::Vec2 size);
// The ribbon with its title.
void AddRibbon(platform::ui::RectTransform* card, const char* sprite, const std::string& title,
               float width = kNarrowRibbon);
// The close button on the card's corner, with the close role.
ButtonBase* AddCloseButton(platform::ui::RectTransform* card);
// A picture that takes no taps.
void AddArt(platform::ui::RectTransform* card, const char* sprite, platform::Vec2 position, platform::Vec2 size);
// Wrapped text in the outline colour.
platform::ui::Text* AddBody(platform::ui::RectTransform* card, const std::string& text, platform::Vec2 position,
                            platform::Vec2 size = {760, 200}, float fontSize = 48);
// Two buttons side by side at the card's foot: the main one on the right with its role, the other
// one closes the popup and carries the close role.
std::pair<ButtonBase*, ButtonBase*> AddButtonPair(platform::ui::RectTransform* card, const char* main,
                                                  const char* mainRole, const char* other);
// A card with a title, a picture, a text and two buttons, the main one and one that closes it: the
// shape of the rating, update and notification popups. Returns the card's object; the buttons in
// `buttons`.
struct TwoButtonCard {
  const char* name;
  const char* title;
  const char* art;
  platform::Vec2 artPosition, artSize;
  const char* body;
  platform::Vec2 bodyPosition;
  const char* main;
  const char* mainRole;
  const char* other;
};
platform::GameObject* MakeTwoButtonCard(platform::Transform* layer, const TwoButtonCard& card,
                                        std::pair<ButtonBase*, ButtonBase*>& buttons);
// The same with its controller, which takes the two buttons (SetButtons(main, other)).
template <class Controller>
PopupBase* BuildTwoButtonPopup(platform::Transform* layer, const TwoButtonCard& card) {
  std::pair<ButtonBase*, ButtonBase*> buttons;
  auto* controller = MakeTwoButtonCard(layer, card, buttons)->AddComponent<Controller>();
  controller->SetButtons(buttons.first, buttons.second);
  return controller;
}

// The episode's progress widget on a card.
EpisodeProgress* AddProgress(platform::ui::RectTransform* card, platform::Vec2 position, bool inSuccessPopup);

}  // namespace scenes::popups
