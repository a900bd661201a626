/*
 * Finds the rectangle and canvas a graphic belongs to and maps its local corners to the screen for
 * drawing.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

// The search starts at the graphic's own object; disabled or inactive canvases are passed over,
// and without an enabled one the result is null.
Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Graphic::ScreenCorners(const UiDrawContext& context, const Rect& r, Vec2 out[4]) const {
  const Mat4& m = transform()->localToWorldMatrix();
  out[0] = context.ToScreen(m.MultiplyPoint3x4({r.x, r.y, 0}));
  out[1] = context.ToScreen(m.MultiplyPoint3x4({r.x, r.yMax(), 0}));
  out[2] = context.ToScreen(m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}));
  out[3] = context.ToScreen(m.MultiplyPoint3x4({r.xMax(), r.y, 0}));
}

}  // namespace platform::ui
