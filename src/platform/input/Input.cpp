/*
 * Collects pointer events and keys as they arrive and turns them into one steady view per frame.
 * Queue and script calls only store; BeginFrame moves one script step, then the whole queue, into
 * the state that the getters read. Gestures go to the relay first and are scripted here only when
 * it declines them.
 */
#include "platform/input/Input.h"

#include <array>
#include <deque>

namespace platform {
namespace {

struct State {
  Vec2 position;
  bool held = false;
  bool pressed = false;
  bool released = false;
  // A layer drawn over the canvases (the debug panel, an immediate-mode overlay) took this frame's
  // pointer: the press and the release are its own.
  bool taken = false;
  // Indexed by the Key value, so a new Key needs a larger array.
  std::array<bool, 4> keys{};
  std::vector<PointerEvent> frameEvents;
  std::vector<PointerEvent> queued;
  std::vector<Key> queuedKeys;
  // Each entry is one frame's worth of synthetic pointer events.
  std::deque<std::vector<PointerEvent>> script;
};

State& S() {
  static State state;
  return state;
}

// Kept outside State, since Reset replaces that whole object.
Input::GestureRelay& Relay() {
  static Input::GestureRelay relay;
  return relay;
}

bool Relayed(Vec2 from, Vec2 to, int moveFrames) { return Relay().relay && Relay().relay(from, to, moveFrames); }

}  // namespace

Vec2 Input::pointerPosition() { return S().position; }
bool Input::pointerHeld() { return S().held; }
// Taking the pointer hides only the press and release; pointerHeld and pointerEvents still report
// them.
bool Input::pointerPressedThisFrame() { return S().pressed && !S().taken; }
bool Input::pointerReleasedThisFrame() { return S().released && !S().taken; }
void Input::TakePointerThisFrame() { S().taken = true; }
bool Input::KeyPressedThisFrame(Key key) { return S().keys[static_cast<size_t>(key)]; }
const std::vector<PointerEvent>& Input::pointerEvents() { return S().frameEvents; }

void Input::QueuePointer(PointerEventKind kind, Vec2 position) { S().queued.push_back({kind, position}); }
void Input::QueueKey(Key key) { S().queuedKeys.push_back(key); }

void Input::ScriptTap(Vec2 position) {
  if (Relayed(position, position, 0)) return;
  auto& s = S();
  s.script.push_back({{PointerEventKind::Down, position}});
  s.script.push_back({{PointerEventKind::Up, position}});
}

void Input::ScriptDrag(Vec2 from, Vec2 to, int moveFrames) {
  if (Relayed(from, to, moveFrames)) return;
  auto& s = S();
  s.script.push_back({{PointerEventKind::Down, from}});
  for (int i = 1; i <= moveFrames; ++i) {
    // With moveFrames 4, t runs 0.25, 0.5, 0.75, 1, so the last move lands on `to`. With 0 the
    // loop is skipped and nothing divides by zero.
    float t = static_cast<float>(i) / static_cast<float>(moveFrames);
    s.script.push_back({{PointerEventKind::Move, from + (to - from) * t}});
  }
  s.script.push_back({{PointerEventKind::Up, to}});
}

bool Input::scriptRunning() {
  if (Relay().running && Relay().running()) return true;
  // Already false in the frame that plays the last step, because BeginFrame pops it.
  return !S().script.empty();
}

void Input::BeginFrame() {
  auto& s = S();
  s.pressed = s.released = s.taken = false;
  s.keys.fill(false);
  s.frameEvents.clear();
  if (!s.script.empty()) {
    // Script steps go behind input already queued for this frame.
    for (auto& e : s.script.front()) s.queued.push_back(e);
    s.script.pop_front();
  }
  for (const PointerEvent& e : s.queued) {
    // A second press without a release, or a release without a press, says nothing new.
    if (e.kind == PointerEventKind::Down && s.held) continue;
    // Skipped before the position is set, so a dropped event doesn't move the pointer either.
    if (e.kind == PointerEventKind::Up && !s.held) continue;
    s.position = e.position;
    if (e.kind == PointerEventKind::Down) {
      s.held = true;
      s.pressed = true;
    } else if (e.kind == PointerEventKind::Up) {
      s.held = false;
      s.released = true;
    }
    s.frameEvents.push_back(e);
  }
  s.queued.clear();
  for (Key k : s.queuedKeys) s.keys[static_cast<size_t>(k)] = true;
  s.queuedKeys.clear();
}

void Input::SetGestureRelay(GestureRelay relay) { Relay() = relay; }

// Also drops queued input and unplayed script steps.
void Input::Reset() { S() = State{}; }

}  // namespace platform
