#pragma once
// What the player bot sees of the level screen, read from the screen's own objects the way a player
// reads them: whether the glass is up, the bubble's cells (a food picture and "xN"), the slots'
// pictures and locks, and where the bag stands. Positions are screen pixels, origin bottom-left.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform::render {
class Sprite;
}
namespace platform::ui {
class RectTransform;
}
class DraggableSlot;
class ButtonBase;

namespace bot {

struct WantedFood {
  const platform::render::Sprite* picture = nullptr;
  int count = 0;
};

struct SlotView {
  DraggableSlot* item = nullptr;
  const platform::render::Sprite* picture = nullptr;
  platform::Vec2 centre{0, 0};
};

struct BotScreen {
  // The glass over the slots is up and waiting for a tap.
  bool glassWaiting = false;
  platform::Vec2 glassCentre{0, 0};
  // The bubble shows an order; its cells that still want items.
  bool bubbleShown = false;
  const void* bubbleOrder = nullptr;
  std::vector<WantedFood> wanted;
  // Unlocked items at rest in their slots.
  std::vector<SlotView> slots;
  std::optional<platform::Vec2> bagCentre;
  // The tutorial dims the screen and its hand has not come yet: a new player waits for it.
  bool tutorialWaiting = false;

  // Reads the active scene now.
  static BotScreen Read();
};

// "x3" -> 3; anything else -> 0.
int ParseCount(const std::string& text);

// Where a button shows on the screen (its centre, in screen pixels); false when it is not on screen.
bool ScreenPointOf(const ButtonBase* button, platform::Vec2& point);
// The same for any rectangle of a canvas.
bool ScreenPointOf(const platform::ui::RectTransform* rect, platform::Vec2& point);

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

// The simulated network's rewarded video, as a player sees it: the seconds still to watch, or nothing
// when no video covers the screen (the SDK is not asked then: asking would make it).
std::optional<float> RewardedVideoSecondsLeft();
// The centre of the video's skip / close button, in screen pixels.
platform::Vec2 RewardedVideoClosePoint();

}  // namespace bot
