#pragma once
// The level screen's front canvas, a camera-plane canvas tagged "FrontCanvas" over the counter: the
// top bar (buttons, then the star bar and level number), the money counter, the order bubble, the
// desk with the food slots, the glass with the episode widget and the pulsing tap prompt, the
// invisible drop area over the bag and the floating price texts.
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

namespace scenes::level {

struct FrontCanvas {
  platform::ui::Canvas* canvas = nullptr;
  platform::ui::RectTransform* moneyCounter = nullptr;
  OrderManager* orderManager = nullptr;
  SlotManager* slotManager = nullptr;
  DropTarget* dropTarget = nullptr;
};

FrontCanvas BuildFrontCanvas(platform::render::Camera* camera);
// The floating price texts sit above the rest of the screen, under the popups.
void BuildFloatingTexts(platform::Transform* canvasRoot);

}  // namespace scenes::level
