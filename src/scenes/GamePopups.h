#pragma once
// The Game scene's popups: the popup manager with its dimmer, the registered panels (success,
// failure, new episode, coming soon, ...) and the money claim animation, on a layer of their own
// above the level screen.
//
// A popup is added in one file of its own under scenes/popups/ (its builder and its registration;
// see scenes/popups/PopupKit.h) beside its controller in src/popups/.
namespace platform {
class Transform;
}
namespace platform::ui {
class RectTransform;
}
class PopupBase;
class PopupManager;

namespace scenes {

// Builds under the front canvas's root; call it after the rest of the level screen so the popups
// draw on top. moneyCounter is where the claimed coins land (the level screen's money counter); when
// absent they fly to the top of the screen.
PopupManager* BuildGamePopups(platform::Transform* frontCanvasRoot, platform::ui::RectTransform* moneyCounter);

}  // namespace scenes
