#pragma once
// Pointer events and the interfaces a component implements to receive them:
//
//   class DraggableSlot : public Component, public ui::IBeginDragHandler, public ui::IDragHandler,
//                         public ui::IEndDragHandler { ... };
//
// The event goes to the hit object or, failing that, its nearest ancestor with an enabled component
// implementing the interface (enter and exit go to each object between the old and new targets).
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasLayers.h"

namespace platform::ui {

// What the pointer is doing. Object pointers are valid for the duration of the handler call only:
// keep an ObjectRef if you need one later.
struct PointerEventData {
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // since the last event of this press
  Vec2 pressPosition;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  GameObject* pointerEnter = nullptr;
  GameObject* pointerPress = nullptr;
  GameObject* rawPointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;

  // The camera of the canvas under the pointer at the press / now (nullptr for overlay canvases).
  render::Camera* pressEventCamera() const { return pointerPressRaycast.camera; }
  render::Camera* enterEventCamera() const { return pointerCurrentRaycast.camera; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent to the drag target when a press lands on it, before any drag (a scroll view stops gliding).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace platform::ui
