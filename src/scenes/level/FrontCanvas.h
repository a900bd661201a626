#pragma once
// The level screen's front canvas, a camera-plane canvas tagged "FrontCanvas" over the counter: the
// top bar (buttons, then the star bar and level number), the money counter, the order bubble, the
// desk with the food slots, the glass with the episode widget and the pulsing tap prompt, the
// invisible drop area over the bag and the floating price texts.
#include "platform/core/Math.h"

namespace platform {
class Transform;
}
namespace platform::render {
class Camera;
}
namespace platform::ui {
class Canvas;
class RectTransform;
}  // namespace platform::ui
class DropTarget;
class OrderManager;
class SlotManager;
struct SlotGrid;

namespace scenes::level {

struct FrontCanvas {
  platform::ui::Canvas* canvas = nullptr;
  platform::ui::RectTransform* moneyCounter = nullptr;
  OrderManager* orderManager = nullptr;
  SlotManager* slotManager = nullptr;
  DropTarget* dropTarget = nullptr;
};

FrontCanvas BuildFrontCanvas(platform::render::Camera* camera);
// The desk's slot grid, and the area its slots have on the reference screen (on narrow screens the
// lowered desk leaves less). Building the canvas logs an error naming what does not fit.
const SlotGrid& DeskSlotGrid();
platform::Vec2 DeskSlotArea(bool narrow);
// The floating price texts sit above the rest of the screen, under the popups.
void BuildFloatingTexts(platform::Transform* canvasRoot);

}  // namespace scenes::level
