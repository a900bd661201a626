#pragma once
// What the player bot sees: one look at the screen a frame, through the UI role query
// (platform/ui/UiRoles.h), and what it reads off it as a player would: whether the glass is up,
// the bubble's cells (a food picture and "xN"), the slots' pictures, where the bag is, and whether
// a rewarded video covers the screen. Positions are screen pixels, origin bottom-left.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiRoles.h"

namespace bot {

// One frame's look at the screen; asked for once a frame and handed to every step.
class Screen {
 public:
  static Screen Look();
  Screen() = default;
  explicit Screen(std::vector<platform::ui::RoleElement> elements) : _elements(std::move(elements)) {}
  // Looks again, in place (no allocation once the screen's elements have been seen).
  void LookAgain() { platform::ui::QueryRoles(_elements); }

  // A role "family:kind" is one of its family: looking for "popup" finds "popup:success" too.
  static bool IsA(std::string_view role, std::string_view wanted);

  // The first visible element with the role (and the label, when one is given); nullptr if none.
  const platform::ui::RoleElement* Find(std::string_view role, std::string_view label = {}) const;
  // The same, among the elements that take taps now.
  const platform::ui::RoleElement* FindTappable(std::string_view role) const;
  std::vector<const platform::ui::RoleElement*> All(std::string_view role) const;
  bool Shows(std::string_view role) const { return Find(role) != nullptr; }

 private:
  std::vector<platform::ui::RoleElement> _elements;
};

struct WantedFood {
  std::string picture;
  int count = 0;
};

struct SlotView {
  std::string picture;
  platform::Vec2 centre{0, 0};
};

struct LevelView {
  // The glass over the slots is up, fully shown, and waiting for a tap.
  bool glassWaiting = false;
  platform::Vec2 glassCentre{0, 0};
  // The bubble shows an order; its cells that still want items, and the order's pictures in a row
  // (a different row is a different order).
  bool bubbleShown = false;
  std::string order;
  std::vector<WantedFood> wanted;
  // Unlocked items at rest in their slots.
  std::vector<SlotView> slots;
  std::optional<platform::Vec2> bagCentre;
  // The first level's tutorial holds the level until its hand shows: a new player waits.
  bool tutorialHolding = false;

  static LevelView Read(const Screen& screen);
};

// "x3" -> 3; anything else -> 0.
int ParseCount(const std::string& text);
// "250" -> 250; nullopt for anything but a plain whole number.
std::optional<int> ParseAmount(const std::string& text);

// One line in the game's log, as "[bot+<who>] => message".
void Say(std::string_view who, std::string_view message);

// A player's reaction time: a tap asked for frame after frame is made once it has been waited for.
class ReactionDelay {
 public:
  // True on the frame the action's wait is over; asking for another action starts a new wait.
  bool Over(const std::string& action, float reactionTime, float deltaTime) {
    if (_pending != action) {
      _pending = action;
      _waited = 0;
    }
    _waited += deltaTime;
    if (_waited < reactionTime) return false;
    Clear();
    return true;
  }
  void Clear() {
    _pending.clear();
    _waited = 0;
  }

 private:
  std::string _pending;
  float _waited = 0;
};

// A rewarded video over the screen, as a player sees it: nothing; still playing (only its skip
// button shows: a player who wants the reward waits); or done, with the button that ends it (the
// network's close once the reward is granted, the editor overlay's Complete).
struct VideoView {
  bool covering = false;
  // What to tap to end it with the reward, once that can be done; nullopt while it plays.
  std::optional<platform::Vec2> finish;
  std::string finishAction;  // "close the video" or "complete the video"

  static VideoView Read(const Screen& screen);
};

}  // namespace bot
