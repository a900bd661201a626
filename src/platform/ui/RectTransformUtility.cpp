/*
 * Casts a ray from a screen point onto a rectangle's plane and expresses the hit as a world point,
 * a local point or a containment test, each built on the one before. ScreenRectOf goes the other
 * way and projects the corners to the screen. Without a camera, world x and y are taken as screen
 * coordinates and the ray runs along z.
 */
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const render::Camera* camera,
                                        Vec3& world) {
  if (!rect) return false;
  Vec3 origin, direction;
  if (camera) {
    origin = camera->transform()->position();
    direction = camera->ScreenToWorldPoint({screen.x, screen.y, 1}) - origin;
  } else {
    // The starting depth does not affect the hit, because the plane is solved for at whatever
    // distance it lies.
    origin = {screen.x, screen.y, -1000};
    direction = {0, 0, 1};
  }
  Vec3 normal = rect->rotation() * Vec3{0, 0, 1};
  float facing = Vec3::Dot(direction, normal);
  if (std::fabs(facing) < 1e-8f) return false;
  // The direction need not have unit length: t counts in multiples of it, and the same vector is
  // scaled by t below.
  float t = Vec3::Dot(rect->position() - origin, normal) / facing;
  world = origin + direction * t;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const render::Camera* camera,
                                        Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
  Vec3 p = rect->InverseTransformPoint(world);
  local = {p.x, p.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const render::Camera* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect->rect().Contains(local);
}

Rect ScreenRectOf(const RectTransform* rect, const render::Camera* camera) {
  Vec3 c[4];
  rect->GetWorldCorners(c);
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (auto& w : c) {
    Vec2 s = camera ? camera->WorldToScreenPoint(w).xy() : w.xy();
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return Rect::MinMax(lo, hi);
}

}  // namespace platform::ui
