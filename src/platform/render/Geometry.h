#pragma once
// Rectangles and axis-aligned boxes shared by rendering, the canvas and input.
#include <algorithm>

#include "platform/core/Math.h"

namespace platform {

// An axis-aligned rectangle: x, y is the minimum corner (bottom-left when y points up).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool Overlaps(const Rect& o) const {
    return o.x <= xMax() && x <= o.xMax() && o.y <= yMax() && y <= o.yMax();
  }
  // The overlap of two rectangles; zero-sized when they do not meet.
  static Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  constexpr bool operator==(const Rect&) const = default;
};

// An axis-aligned box in world space: centre and half-size.
struct Bounds {
  Vec3 center;
  Vec3 extents;
  constexpr Bounds() = default;
  constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}

  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  constexpr Vec3 size() const { return extents * 2.0f; }
  void SetMinMax(Vec3 lo, Vec3 hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  void Encapsulate(Vec3 p) {
    Vec3 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  // Touching counts as intersecting.
  bool Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  bool Contains(Vec3 p) const {
    Vec3 a0 = min(), a1 = max();
    return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace platform
