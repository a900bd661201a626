#pragma once
// The Game scene's popups: the popup manager with its dimmer, the success, failure, new-episode and
// coming-soon panels, and the money claim animation, on a layer of their own above the level screen.
namespace platform {
class Transform;
}
namespace platform::ui {
class RectTransform;
}
class PopupManager;

namespace scenes {

// Builds under the front canvas's root; call it after the rest of the level screen so the popups
// draw on top. moneyCounter is where the claimed coins land (the level screen's money counter); when
// absent they fly to the top of the screen.
PopupManager* BuildGamePopups(platform::Transform* frontCanvasRoot, platform::ui::RectTransform* moneyCounter);

}  // namespace scenes
