#pragma once
// UI roles: what an element is for, as a screen reader or a test robot needs to know it ("slot",
// "claim", "no-thanks"), and a query over the screen that returns the visible elements that carry
// one, with their screen rectangles, the texts and the pictures' names they show. The player bot
// plays from this query alone; a scene builder tags what it builds:
//
//   ui::UiRole::Set(button->gameObject(), ui::roles::kClaim);
//   ui::UiRole::Set(card->gameObject(), ui::roles::kBuy, food->id());   // the label names the thing
//
//   for (const ui::RoleElement& e : ui::QueryRoles())
//     if (e.role == ui::roles::kNext && e.interactable) Input::ScriptTap(e.rect.center());
//
// An element is visible when its object is active in the hierarchy, its canvas is enabled, its
// canvas groups' alpha is above zero and its rectangle lies on the screen. It is interactable when
// it is visible and no canvas group around it turns interaction or raycasts off and no component on
// it or around it that implements IInteractable says no (a button switched off, a popup still
// scaling in, a slot being dragged). Immediate-mode panels' buttons and labels given a role
// (platform/immediate/Gui.h) join the query too, above every canvas.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Geometry.h"

namespace platform::ui {

// The role names, one vocabulary for the scene builders, the overlays and the bot.
namespace roles {
// The first start's agreement.
inline constexpr const char* kAccept = "accept";
// The level screen.
inline constexpr const char* kGlass = "glass";              // the glass over the slots: tap to start
inline constexpr const char* kSlot = "slot";                // a food ready to drag; picture: the food
inline constexpr const char* kSlotLocked = "slot-locked";   // a slot whose food is not unlocked yet
inline constexpr const char* kOrderCell = "order-cell";     // a wanted food in the bubble: picture and "xN"
inline constexpr const char* kBag = "bag";                  // where foods are dropped
inline constexpr const char* kSettings = "settings";        // opens the settings
inline constexpr const char* kMap = "map";                  // opens the episodes map
// The first level's tutorial.
inline constexpr const char* kTutorialHold = "tutorial-hold";  // the tutorial holds the level: touches wait
inline constexpr const char* kTutorialHand = "tutorial-hand";  // the hand that shows the drag
// Popups. The panel carries a popup role with the popup's type name as its label: kPopup for a
// popup a player answers by its buttons (claim, next, retry, close, ...), or a kind of popup that
// asks for more ("popup:<kind>", which is a popup too: finding kPopup finds it).
inline constexpr const char* kPopup = "popup";
inline constexpr const char* kPopupSuccess = "popup:success";  // a level won: its money claimed once, or doubled
inline constexpr const char* kPopupFinal = "popup:final";      // nothing left to do (every episode played)
inline constexpr const char* kDimmer = "dimmer";            // the shade behind a popup or the claim
inline constexpr const char* kStar = "star";                // a lit star of the success popup
inline constexpr const char* kMoney = "money";              // a money amount shown as text; label: kEarned or kWallet
inline constexpr const char* kEarned = "earned";            // money labels: what a level earned
inline constexpr const char* kWallet = "wallet";            //               the player's money
inline constexpr const char* kClaim = "claim";              // take the reward as it is
inline constexpr const char* kClaimDoubled = "claim-doubled";  // double the reward with a video
inline constexpr const char* kSkip = "skip";                // turn the offer down and take what there is
inline constexpr const char* kNewFood = "new-food";         // a food given with the reward; picture: the food
inline constexpr const char* kNext = "next";                // on to the next level or episode
inline constexpr const char* kRetry = "retry";
inline constexpr const char* kClose = "close";             // also a popup's later / don't-allow
inline constexpr const char* kSwitch = "switch";            // a settings switch; label: music, sound, vibration, notification
inline constexpr const char* kRate = "rate";                // rate the game in the store
inline constexpr const char* kUpdate = "update";            // get the new version from the store
inline constexpr const char* kAllow = "allow";              // allow notifications
inline constexpr const char* kCarousel = "carousel";        // the episodes map's cards: drag to scroll
inline constexpr const char* kEpisode = "episode";          // a card of the map; text: the episode's name
inline constexpr const char* kToast = "toast";              // a short message over the screen; text: the message
// The food truck. Cards carry the food's id as their label.
inline constexpr const char* kTruck = "truck";              // the truck view, while it takes taps
inline constexpr const char* kBuy = "buy";                  // a food for money; text: the price
inline constexpr const char* kWatch = "watch";              // a food for watching a video
inline constexpr const char* kNoThanks = "no-thanks";
inline constexpr const char* kUnlocked = "unlocked";        // the panel of a food just unlocked
// Rewarded video overlays.
inline constexpr const char* kAdSkip = "ad-skip";
inline constexpr const char* kAdClose = "ad-close";
inline constexpr const char* kAdComplete = "ad-complete";
inline constexpr const char* kAdCountdown = "ad-countdown";  // text: what is left to watch
}  // namespace roles

// Tags its object with a role. Several objects may share a role; one object has one role.
class UiRole : public Component {
 public:
  // Adds (or updates) the object's role and returns it.
  static UiRole* Set(GameObject* object, std::string role, std::string label = {});

  const std::string& role() const { return role_; }
  // What the element stands for beyond its role (a food's id, a popup's type), as an accessibility
  // label would say it; may be empty.
  const std::string& label() const { return label_; }
  void SetRole(std::string role) { role_ = std::move(role); }
  void SetLabel(std::string label) { label_ = std::move(label); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string role_, label_;
};

// A component that can say its object takes no input now (and neither do the objects under it). It
// is asked whether it is enabled or not: a component that takes no input while disabled says so.
class IInteractable {
 public:
  virtual ~IInteractable() = default;
  virtual bool IsInteractable() const = 0;
};

// A tappable element drawn outside the canvases (an immediate-mode button with a role). What draws
// such elements keeps this frame's list and hands it to the query while it lives.
struct DrawnRole {
  std::string role;
  std::string text;
  Rect rect;  // screen pixels, origin bottom-left
  bool interactable = false;
};
// The list the query reads beside the canvases; nullptr hands none. Pass the same list to take it
// back (a list that is no longer the handed one is left alone).
void SetDrawnRoles(const std::vector<DrawnRole>* drawn);
void ClearDrawnRoles(const std::vector<DrawnRole>* drawn);

struct RoleElement {
  std::string role;
  std::string label;
  Rect rect;           // screen pixels, origin bottom-left
  float alpha = 1;     // the canvas groups' alpha
  bool interactable = false;
  std::vector<std::string> texts;     // the texts shown in the element, in hierarchy order
  std::vector<std::string> pictures;  // the names of the pictures shown in it (resource paths)
  GameObject* object = nullptr;       // nullptr for immediate-mode widgets; valid this frame only

  // Shows exactly this text.
  bool Shows(std::string_view text) const;
};

// The visible elements with a role: canvases' elements in the order their roles were switched on,
// then immediate-mode buttons. It walks every tagged object: ask once a frame and keep the answer.
std::vector<RoleElement> QueryRoles();
// The same into `out`, reusing its elements' storage (no allocation once it has grown to fit).
void QueryRoles(std::vector<RoleElement>& out);

}  // namespace platform::ui
