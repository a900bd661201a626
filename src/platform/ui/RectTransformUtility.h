#pragma once
// Screen points and rectangles: where a screen point meets a rectangle's plane, seen through the
// camera its canvas draws with (nullptr for overlay canvases, whose world space is screen pixels).
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

// False when the ray through the point runs parallel to the rectangle's plane.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const render::Camera* camera,
                                        Vec3& world);
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const render::Camera* camera,
                                        Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const render::Camera* camera);
// The rectangle's corners on the screen, as an axis-aligned box.
Rect ScreenRectOf(const RectTransform* rect, const render::Camera* camera);

}  // namespace platform::ui
