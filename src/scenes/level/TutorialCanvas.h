#pragma once
// The level screen's tutorial canvas: the input catcher, the dimmer with its round soft-edged
// opening and its caption, the hand with the food it carries, the clock that goes onto the order
// bubble and the two guide sticks. Between
// the slots and the dragged food in drawing order, so a food being dragged stays in sight.
namespace platform {
class Transform;
}
class TutorialManager;

namespace scenes::level {

inline constexpr int kTutorialSortingOrder = 11;
// Over everything of the level screen, under the popups.
inline constexpr int kTutorialCatcherSortingOrder = 60;

// Builds under the front canvas's root, after the rest of the level screen.
TutorialManager* BuildTutorialCanvas(platform::Transform* frontCanvasRoot);

}  // namespace scenes::level
