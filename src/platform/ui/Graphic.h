#pragma once
// Something a canvas draws in its rectangle: a picture or a text. Graphics draw in hierarchy order
// (a child over its parent, a later sibling over an earlier one) and, when they are raycast targets,
// receive pointer hits in the reverse of that order.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace platform::ui {

class Canvas;
class RectTransform;

// How a layer's graphics reach the screen while it is drawn.
struct UiDrawContext {
  render::DrawList* list = nullptr;
  const render::Camera* camera = nullptr;  // none: the canvas's world space is screen pixels
  float alpha = 1;                         // the canvas groups' opacity above the graphic
  float canvasScale = 1;                   // screen pixels per canvas unit
  float outputScale = 1;                   // output pixels per screen pixel (for sharp text)

  Vec2 ToScreen(Vec3 world) const {
    if (!camera) return {world.x, world.y};
    Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  RectTransform* rectTransform() const;
  // The nearest enabled canvas above (or on) the graphic's object.
  Canvas* canvas() const;

  // Adds the graphic's drawing to the context's list.
  virtual void Populate(const UiDrawContext& context) = 0;
  // Whether a screen point that lies in the rectangle counts as a hit (pictures may test alpha).
  virtual bool IsRaycastLocationValid(Vec2 localPoint) const {
    (void)localPoint;
    return true;
  }

 protected:
  // The rectangle's corners mapped to the screen: bottom-left, top-left, top-right, bottom-right.
  void ScreenCorners(const UiDrawContext& context, const Rect& localRect, Vec2 out[4]) const;
  Color DrawColor(const UiDrawContext& context) const {
    return {color_.r, color_.g, color_.b, color_.a * context.alpha};
  }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace platform::ui
