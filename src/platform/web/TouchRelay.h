#pragma once
// Scripted gestures (Input::ScriptTap, Input::ScriptDrag) made as real touches. A page opened for a
// browser test asks for it: each gesture goes out to the page, whose driver performs it with the
// browser's own touch events (which reach the game as a finger does), and reports it done.
#include "platform/core/Math.h"

namespace platform::web {

// When the page asked for it, hands the gesture (down at from, `moveFrames` steps to to, up there)
// to the page and returns true; otherwise false, and the gesture is scripted as everywhere.
bool RelayGesture(Vec2 from, Vec2 to, int moveFrames);
// A relayed gesture the page has not reported done yet.
bool RelayedGestureRunning();

}  // namespace platform::web
