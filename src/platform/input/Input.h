#pragma once
// The pointer and the few keys the game reads. Mouse and touch fold into one primary pointer (the
// mouse is the finger): the first finger down owns it until it lifts. Positions are pixels of the
// simulated screen, origin bottom-left.
//
// State is per frame: the frame's Input phase takes what arrived since the last frame (SDL events,
// or synthetic ones from tests) in arrival order. A press and a release in one frame both count.
//
//   Input::ScriptTap({540, 960});                      // down this frame, up the next
//   Input::ScriptDrag({100, 100}, {600, 900}, 10);     // down, 10 frames of moves, up
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class Key { Escape, F1, F11, F12 };

enum class PointerEventKind : std::uint8_t { Down, Move, Up };

struct PointerEvent {
  PointerEventKind kind;
  Vec2 position;
};

class Input {
 public:
  // This frame's view. The press and the release read false in a frame whose pointer a layer over
  // the canvases took (TakePointerThisFrame): what that layer caught reaches nothing below it.
  static Vec2 pointerPosition();
  static bool pointerHeld();
  static bool pointerPressedThisFrame();
  static bool pointerReleasedThisFrame();
  static bool KeyPressedThisFrame(Key key);
  // The pointer's changes this frame, in order (the event system and the layers over the canvases
  // replay them).
  static const std::vector<PointerEvent>& pointerEvents();
  // Called by the presentation when a layer over the canvases caught this frame's pointer (before
  // the frame's components run).
  static void TakePointerThisFrame();

  // Feeding: the window's events and tests' synthetic ones queue for the next frame.
  static void QueuePointer(PointerEventKind kind, Vec2 position);
  static void QueueKey(Key key);
  static void SimulatePointerDown(Vec2 position) { QueuePointer(PointerEventKind::Down, position); }
  static void SimulatePointerMove(Vec2 position) { QueuePointer(PointerEventKind::Move, position); }
  static void SimulatePointerUp(Vec2 position) { QueuePointer(PointerEventKind::Up, position); }
  static void SimulateKey(Key key) { QueueKey(key); }

  // Scripts spread over frames: each frame's Input phase takes the next step.
  static void ScriptTap(Vec2 position);
  // Down at from, `moveFrames` frames moving in equal steps to to, then up at to.
  static void ScriptDrag(Vec2 from, Vec2 to, int moveFrames);
  static bool scriptRunning();

  // Something that performs scripted gestures another way (a web page makes them real touches):
  // `relay` returns false for a gesture it does not take, which is then scripted as everywhere;
  // `running` says one of its gestures is under way. The app sets it; Reset keeps it.
  struct GestureRelay {
    bool (*relay)(Vec2 from, Vec2 to, int moveFrames) = nullptr;
    bool (*running)() = nullptr;
  };
  static void SetGestureRelay(GestureRelay relay);

  // The Input phase: makes what was queued this frame's state.
  static void BeginFrame();
  // Forgets everything (a new run or test).
  static void Reset();
};

}  // namespace platform
