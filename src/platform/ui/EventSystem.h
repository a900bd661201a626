#pragma once
// Turns the frame's pointer changes into pointer events on the canvas objects under the pointer.
// The pointer behaves as a finger: enter on press, exit on release, enter and exit while it moves
// pressed; a drag begins once the pointer has moved pixelDragThreshold pixels from the press. A
// click goes to the pressed object when the release is over the same object and no drag taken by
// another object intervened.
//
// The selected object is set by game code (a button marks itself selected for the frame of its
// click, so that one tap does one thing, even when several taps land in one frame). A press in a
// later frame clears it, and so does the selected object going inactive or being destroyed: a
// selection left behind never keeps the screen from input.
#include <cstdint>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/EventHandlers.h"

namespace platform::ui {

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The one in use, or nullptr.
  static EventSystem* current();

  // nullptr once the selected object is inactive or gone.
  GameObject* currentSelectedGameObject() const;
  void SetSelectedGameObject(GameObject* object);
  // True in the frame in which some object received a click.
  bool clickedThisFrame() const;

  float pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }

  // Is the pointer over a raycast target of some canvas?
  bool IsPointerOverGameObject();
  GameObject* pointerPress() const { return press_.get(); }
  GameObject* pointerDrag() const { return drag_.get(); }
  bool dragging() const { return dragging_; }

  // The frame's dispatch: replays Input's pointer events for this frame.
  void Process();

 private:
  void Press(Vec2 position);
  void Move(Vec2 position);
  void Release(Vec2 position);
  void Raycast(Vec2 position);
  void HandleEnterExit(GameObject* target);
  PointerEventData& Data();

  // A hit kept across frames holds its objects weakly.
  struct StoredHit {
    ObjectRef<GameObject> gameObject;
    ObjectRef<Graphic> graphic;
    ObjectRef<Canvas> canvas;
    ObjectRef<render::Camera> camera;
    Vec2 screenPosition;
    Vec3 worldPosition;
    void Store(const RaycastResult& r);
    RaycastResult Load() const;
  };

  ObjectRef<GameObject> selected_;
  std::uint64_t selectedFrame_ = 0;
  ObjectRef<GameObject> enter_, press_, rawPress_, drag_;
  std::vector<ObjectRef<GameObject>> hovered_;
  StoredHit current_, pressRaycast_;
  Vec2 position_, pressPosition_, lastPosition_;
  bool held_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  int clickCount_ = 0;
  float lastClickTime_ = -1;
  std::uint64_t clickFrame_ = 0;
  float dragThreshold_ = 10;
  bool enabled_ = true;
  std::vector<RaycastResult> hits_;
  PointerEventData data_;
};

}  // namespace platform::ui
