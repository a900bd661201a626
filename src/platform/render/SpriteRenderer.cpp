/*
 * Draws the enabled sprite renderers of the world as quads. Renderers enter a shared registry in
 * OnEnable and leave it in OnDisable; DrawWorldSprites sorts them and calls Draw on each, which
 * projects the world corners and appends to the draw list. A material's texture goes through
 * AddWrappedQuad, which cuts the quad wherever the texture repeats. The registry holds plain
 * pointers, so a renderer must be disabled before it is destroyed.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace platform::render {
namespace {

std::vector<SpriteRenderer*>& Registry() {
  static std::vector<SpriteRenderer*> renderers;
  return renderers;
}

// A lasting empty pointer, so that material() can return a reference even when there are no
// materials.
const std::shared_ptr<Material>& NoMaterial() {
  static const std::shared_ptr<Material> none;
  return none;
}

Vec2 Bilinear(const Vec2 c[4], float s, float t) {
  // c: bottom-left, top-left, top-right, bottom-right; s along x, t along y.
  Vec2 bottom = c[0] + (c[3] - c[0]) * s;
  Vec2 top = c[1] + (c[2] - c[1]) * s;
  return bottom + (top - bottom) * t;
}

}  // namespace

// Joining at the back means that a renderer disabled and enabled again moves behind the others in
// a tie.
void SpriteRenderer::OnEnable() { Registry().push_back(this); }
void SpriteRenderer::OnDisable() { std::erase(Registry(), this); }
const std::vector<SpriteRenderer*>& SpriteRenderer::all() { return Registry(); }

const std::shared_ptr<Material>& SpriteRenderer::material() const {
  return materials_.empty() ? NoMaterial() : materials_.front();
}

// Replaces the first material only; further ones given to SetMaterials stay.
void SpriteRenderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_.front() = std::move(material);
}

// Places the quad so that the pivot falls on the object's origin: size 2 x 1 with pivot (0.5, 0.5)
// spans x -1..1 and y -0.5..0.5, while pivot (0, 0) spans 0..2 and 0..1.
void SpriteRenderer::GetWorldCorners(Vec3 c[4]) const {
  Vec2 size = size_, pivot{0.5f, 0.5f};
  if (sprite_) {
    size = sprite_->worldSize();
    pivot = sprite_->pivot();
  }
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  const Mat4& m = transform()->localToWorldMatrix();
  c[0] = m.MultiplyPoint3x4({x0, y0, 0});
  c[1] = m.MultiplyPoint3x4({x0, y1, 0});
  c[2] = m.MultiplyPoint3x4({x1, y1, 0});
  c[3] = m.MultiplyPoint3x4({x1, y0, 0});
}

Bounds SpriteRenderer::bounds() const {
  Vec3 c[4];
  GetWorldCorners(c);
  // Starts as an empty box on the first corner, so the world origin is not drawn into the bounds.
  Bounds b(c[0], {0, 0, 0});
  for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
  return b;
}

void SpriteRenderer::Draw(const Camera& camera, DrawList& list) const {
  Vec3 world[4];
  GetWorldCorners(world);
  Vec2 screen[4];
  for (int i = 0; i < 4; ++i) {
    Vec3 s = camera.WorldToScreenPoint(world[i]);
    // One corner outside the near and far planes drops the whole quad; nothing is clipped.
    if (s.z < camera.nearClipPlane() || s.z > camera.farClipPlane()) return;
    screen[i] = {s.x, s.y};
  }
  // Flipping swaps the corners and leaves the texture coordinates alone, so the picture mirrors
  // inside the same quad, even when the pivot is off centre.
  if (flipX_) {
    std::swap(screen[0], screen[3]);
    std::swap(screen[1], screen[2]);
  }
  if (flipY_) {
    std::swap(screen[0], screen[1]);
    std::swap(screen[2], screen[3]);
  }
  const auto& mat = material();
  if (mat && mat->mainTexture()) {
    Color c = color_;
    Color mc = mat->color();
    c = {c.r * mc.r, c.g * mc.g, c.b * mc.b, c.a * mc.a};
    AddWrappedQuad(list, screen, mat->mainTextureOffset(), mat->mainTextureScale(), mat->mainTexture(), c,
                   gameObject()->instanceId());
    return;
  }
  if (!sprite_) return;
  list.AddQuad(screen, sprite_->uvMin(), sprite_->uvMax(), sprite_->texture(), color_, gameObject()->instanceId());
}

void AddWrappedQuad(DrawList& list, const Vec2 corners[4], Vec2 offset, Vec2 scale,
                    const std::shared_ptr<Texture>& texture, Color color, std::uint64_t sourceId) {
  // Split the region at whole texture units; each piece maps into 0..1 and takes its share of the quad.
  auto cuts = [](float start, float length, float* out, int& count) {
    count = 0;
    out[count++] = 0;
    if (length > 0) {
      float next = std::floor(start) + 1;
      // The small margin avoids an empty sliver when the region ends on a whole unit: start 0 and
      // length 2 cut only at 0.5. Stopping at seven entries leaves the eighth slot for the closing
      // 1.
      while (next < start + length - 1e-6f && count < 7) {
        out[count++] = (next - start) / length;
        next += 1;
      }
    }
    out[count++] = 1;
  };
  float sx[8], sy[8];
  int nx = 0, ny = 0;
  cuts(offset.x, scale.x, sx, nx);
  cuts(offset.y, scale.y, sy, ny);
  for (int iy = 0; iy + 1 < ny; ++iy) {
    for (int ix = 0; ix + 1 < nx; ++ix) {
      float s0 = sx[ix], s1 = sx[ix + 1], t0 = sy[iy], t1 = sy[iy + 1];
      float u0 = offset.x + scale.x * s0, u1 = offset.x + scale.x * s1;
      float w0 = offset.y + scale.y * t0, w1 = offset.y + scale.y * t1;
      // Taking the smaller end keeps a mirrored piece (negative scale) at or above 0. The margin
      // lets an end that rounding left just below a whole number count as that number.
      float base = std::floor(std::min(u0, u1) + 1e-6f), baseY = std::floor(std::min(w0, w1) + 1e-6f);
      u0 -= base;
      u1 -= base;
      w0 -= baseY;
      w1 -= baseY;
      // Texture v runs downwards; texture units run upwards.
      DrawVertex v[4] = {{Bilinear(corners, s0, t0), {u0, 1 - w0}},
                         {Bilinear(corners, s0, t1), {u0, 1 - w1}},
                         {Bilinear(corners, s1, t1), {u1, 1 - w1}},
                         {Bilinear(corners, s1, t0), {u1, 1 - w0}}};
      list.AddQuad(v, texture, color, sourceId);
    }
  }
}

void DrawWorldSprites(const Camera& camera, DrawList& list) {
  struct Entry {
    int order;
    float distance;
    size_t index;
    const SpriteRenderer* renderer;
  };
  // Kept between calls to reuse its storage, so two calls must not overlap.
  static std::vector<Entry> entries;
  entries.clear();
  Vec3 eye = camera.transform()->position();
  Vec3 forward = camera.transform()->rotation() * Vec3{0, 0, 1};
  const auto& all = SpriteRenderer::all();
  for (size_t i = 0; i < all.size(); ++i) {
    const SpriteRenderer* r = all[i];
    if (!r->enabled()) continue;
    // Depth along the view direction, not straight-line distance: with the eye at z = -10 looking
    // along +z, sprites at (0, 0, 0) and (3, 0, 0) both get 10.
    float distance = Vec3::Dot(r->transform()->position() - eye, forward);
    entries.push_back({r->sortingOrder(), distance, i, r});
  }
  // Ties keep the order the renderers were enabled in; std::sort with that key needs no buffer.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Sorting order outranks depth: order 1 at distance 50 still draws over order 0 at distance 1.
    // Within one order the farther sprite goes first, so nearer ones cover it.
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.index < b.index;
  });
  for (const Entry& e : entries) e.renderer->Draw(camera, list);
}

}  // namespace platform::render
