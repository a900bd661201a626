#pragma once
// What the player bot sees of the level screen, read from the screen's own objects the way a player
// reads them: whether the glass is up, the bubble's cells (a food picture and "xN"), the slots'
// pictures and locks, and where the bag stands. Positions are screen pixels, origin bottom-left.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace platform::render {
class Sprite;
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

  // Reads the active scene now.
  static BotScreen Read();
};

// "x3" -> 3; anything else -> 0.
int ParseCount(const std::string& text);

// Where a button shows on the screen (its centre, in screen pixels); false when it is not on screen.
bool ScreenPointOf(const ButtonBase* button, platform::Vec2& point);

}  // namespace bot
