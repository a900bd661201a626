/*
 * Draws a sprite, a material's texture or a plain coloured rectangle into the context's draw list,
 * and tests pointer hits against the sprite's alpha. Populate takes its rectangle from DrawnRect,
 * then picks one way of drawing: material quad, nine slices, partial fill or single quad. Geometry
 * is worked out in local space, with y up, and mapped to the screen point by point. When an alpha
 * threshold is set, the hit test measures against the same DrawnRect.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {

// Radial fills start at these angles (degrees, counter-clockwise from +x) for origins 0..3.
constexpr float kRadialStart[4] = {270, 0, 90, 180};

// Follows a ray from the centre until it meets the nearer pair of edges. For a 200 by 100
// rectangle at 45 degrees, tx is about 141 and ty about 71, so the ray stops at the top edge, 50
// right of and 50 above the centre. The 1e30 stands in for edges parallel to the ray.
Vec2 PointOnRectAtAngle(const Rect& r, float degrees) {
  Vec2 c = r.center();
  float a = degrees * kDeg2Rad;
  Vec2 d{std::cos(a), std::sin(a)};
  float hx = r.width * 0.5f, hy = r.height * 0.5f;
  float tx = std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : 1e30f;
  float ty = std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : 1e30f;
  float t = std::min(tx, ty);
  return c + d * t;
}

}  // namespace

void Image::SetSprite(std::string_view resourcePath) { sprite_ = render::LoadSprite(resourcePath); }

Vec2 Image::preferredSize() const {
  if (!sprite_) return {0, 0};
  // A 64 pixel sprite at 50 pixels per unit gives 128 canvas units.
  return sprite_->pixelSize() * (100.0f / sprite_->pixelsPerUnit());
}

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || !sprite_) return;
  Vec2 size = preferredSize();
  // The anchors are brought together so that the size delta alone gives the size, with no stretch
  // from the parent.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

Rect Image::DrawnRect() const {
  auto* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  if (!preserveAspect_ || !sprite_ || type_ == Type::Sliced) return r;
  Vec2 size = sprite_->pixelSize();
  // An empty sprite or rectangle has no usable ratio, so it returns before the divisions.
  if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = size.x / size.y, rectRatio = r.width / r.height;
  Vec2 pivot = rt->pivot();
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    // The pivot shares out the space left over. A 200 by 100 sprite in a 100 by 100 rectangle
    // becomes 50 high; pivot 0.5 moves it up by 25, pivot 0 leaves it at the bottom.
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::Populate(const UiDrawContext& context) {
  Color color = DrawColor(context);
  if (color.a <= 0) return;
  Rect r = DrawnRect();
  if (r.width == 0 || r.height == 0) return;
  // A textured material wins over the sprite and the type, so slicing and filling don't apply to
  // it.
  if (material_ && material_->mainTexture()) {
    Vec2 q[4];
    ScreenCorners(context, r, q);
    Color mc = material_->color();
    render::AddWrappedQuad(*context.list, q, material_->mainTextureOffset(), material_->mainTextureScale(),
                           material_->mainTexture(), {color.r * mc.r, color.g * mc.g, color.b * mc.b, color.a * mc.a},
                           gameObject()->instanceId());
    return;
  }
  if (type_ == Type::Sliced && sprite_ && sprite_->hasBorder()) {
    PopulateSliced(context, r, color);
    return;
  }
  // A full fill falls through to the single quad below, so the radial sweep stays under 360
  // degrees.
  if (type_ == Type::Filled && fillAmount_ < 1) {
    PopulateFilled(context, r, color);
    return;
  }
  Vec2 q[4];
  ScreenCorners(context, r, q);
  if (sprite_)
    context.list->AddQuad(q, sprite_->uvMin(), sprite_->uvMax(), sprite_->texture(), color, gameObject()->instanceId());
  else
    context.list->AddQuad(q, {0, 0}, {1, 1}, nullptr, color, gameObject()->instanceId());
}

void Image::PopulateSliced(const UiDrawContext& context, const Rect& r, Color color) {
  const render::SpriteBorder& b = sprite_->border();
  // A 20 pixel border at 100 pixels per unit with a multiplier of 2 is drawn 10 units wide.
  float unitsPerPixel = 100.0f / sprite_->pixelsPerUnit() / pixelsPerUnitMultiplier_;
  float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
  float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
  // Borders wider than the rectangle shrink together so the picture still fits.
  if (left + right > r.width && left + right > 0) {
    // Borders of 60 and 30 in a width of 45 become 30 and 15. Only the drawn size shrinks; the
    // texture coordinates below still cover the whole border.
    float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
  float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
  const auto& tex = sprite_->texture();
  float tw = static_cast<float>(tex ? tex->width() : 1), th = static_cast<float>(tex ? tex->height() : 1);
  const Rect& region = sprite_->region();
  // Texture coordinates: v down, so the bottom row of the picture is region.yMax().
  float us[4] = {region.x / tw, (region.x + b.left) / tw, (region.xMax() - b.right) / tw, region.xMax() / tw};
  float vs[4] = {region.yMax() / th, (region.yMax() - b.bottom) / th, (region.y + b.top) / th, region.y / th};
  const Mat4& m = transform()->localToWorldMatrix();
  // Neighbouring cells share these mapped points, so they meet without gaps.
  Vec2 grid[4][4];
  for (int iy = 0; iy < 4; ++iy)
    for (int ix = 0; ix < 4; ++ix) grid[iy][ix] = context.ToScreen(m.MultiplyPoint3x4({xs[ix], ys[iy], 0}));
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter_) continue;
      // Columns and rows squeezed to nothing, such as the middle one after borders shrink, add no
      // quad.
      if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
      render::DrawVertex v[4] = {{grid[iy][ix], {us[ix], vs[iy]}},
                                 {grid[iy + 1][ix], {us[ix], vs[iy + 1]}},
                                 {grid[iy + 1][ix + 1], {us[ix + 1], vs[iy + 1]}},
                                 {grid[iy][ix + 1], {us[ix + 1], vs[iy]}}};
      context.list->AddQuad(v, tex, color, gameObject()->instanceId());
    }
  }
}

void Image::PopulateFilled(const UiDrawContext& context, const Rect& r, Color color) {
  if (fillAmount_ <= 0) return;
  Vec2 uv0 = sprite_ ? sprite_->uvMin() : Vec2{0, 0};
  Vec2 uv1 = sprite_ ? sprite_->uvMax() : Vec2{1, 1};
  // A named empty pointer gives tex something to refer to when there is no sprite.
  const std::shared_ptr<render::Texture> none;
  const auto& tex = sprite_ ? sprite_->texture() : none;
  // Local point -> texture coordinate of the full picture.
  auto uvAt = [&](Vec2 p) {
    float s = r.width != 0 ? (p.x - r.x) / r.width : 0;
    float t = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return Vec2{uv0.x + (uv1.x - uv0.x) * s, uv1.y - (uv1.y - uv0.y) * t};
  };
  const Mat4& m = transform()->localToWorldMatrix();
  auto toScreen = [&](Vec2 p) { return context.ToScreen(m.MultiplyPoint3x4({p.x, p.y, 0})); };

  if (fillMethod_ != FillMethod::Radial360) {
    Rect f = r;
    if (fillMethod_ == FillMethod::Horizontal) {
      f.width = r.width * fillAmount_;
      // Origin 1 keeps the far edge fixed: a quarter of a 200 wide rectangle is 50 wide and starts
      // 150 from the left.
      if (fillOrigin_ == 1) f.x = r.xMax() - f.width;
    } else {
      f.height = r.height * fillAmount_;
      if (fillOrigin_ == 1) f.y = r.yMax() - f.height;
    }
    Vec2 c[4] = {{f.x, f.y}, {f.x, f.yMax()}, {f.xMax(), f.yMax()}, {f.xMax(), f.y}};
    render::DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {toScreen(c[i]), uvAt(c[i])};
    context.list->AddQuad(v, tex, color, gameObject()->instanceId());
    return;
  }

  // A fan from the centre through the rectangle's edge, with the corners inside the sweep as
  // vertices so the straight edges stay straight.
  float start = kRadialStart[std::clamp(fillOrigin_, 0, 3)];
  float sweep = 360.0f * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);
  // Holds distances in degrees along the sweep, not absolute angles, so both directions sort in
  // ascending order.
  float angles[8];
  int n = 0;
  angles[n++] = 0;
  float cornerAngles[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 corner{i == 0 || i == 3 ? r.x : r.xMax(), i < 2 ? r.y : r.yMax()};
    Vec2 d = corner - r.center();
    cornerAngles[i] = std::atan2(d.y, d.x) * kRad2Deg;
  }
  for (float ca : cornerAngles) {
    // How far along the sweep (in its own direction) this corner lies.
    float along = sweep < 0 ? start - ca : ca - start;
    // The first fmod can be negative; adding 360 and reducing again gives 0 up to 360. Starting at
    // 270 clockwise on a square, the bottom-left corner at -135 gives 405, hence 45.
    along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
    // Corners exactly at either end are left out, since the ends are vertices already and would
    // give empty triangles.
    if (along > 0 && along < std::fabs(sweep)) angles[n++] = along;
  }
  angles[n++] = std::fabs(sweep);
  // At most six angles: an insertion sort keeps them in order without library machinery.
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && angles[j - 1] > angles[j]; --j) std::swap(angles[j - 1], angles[j]);
  // Kept between calls to reuse its memory, so it must be cleared each time.
  static thread_local std::vector<render::DrawVertex> fan;
  fan.clear();
  Vec2 centre = r.center();
  render::DrawVertex cv{toScreen(centre), uvAt(centre)};
  // Each neighbouring pair of angles makes one triangle with the centre.
  for (int i = 0; i + 1 < n; ++i) {
    float a0 = start + (sweep < 0 ? -angles[i] : angles[i]);
    float a1 = start + (sweep < 0 ? -angles[i + 1] : angles[i + 1]);
    Vec2 p0 = PointOnRectAtAngle(r, a0), p1 = PointOnRectAtAngle(r, a1);
    fan.push_back(cv);
    fan.push_back({toScreen(p0), uvAt(p0)});
    fan.push_back({toScreen(p1), uvAt(p1)});
  }
  context.list->AddTriangles(fan.data(), static_cast<std::uint32_t>(fan.size()), tex, color,
                             gameObject()->instanceId());
}

bool Image::IsRaycastLocationValid(Vec2 p) const {
  if (alphaHitThreshold_ <= 0 || !sprite_) return true;
  Rect r = DrawnRect();
  // Points in the margins left by the preserved aspect miss; the size check also guards the
  // divisions below.
  if (r.width <= 0 || r.height <= 0 || !r.Contains(p)) return false;
  return sprite_->AlphaAt({(p.x - r.x) / r.width, (p.y - r.y) / r.height}) >= alphaHitThreshold_;
}

}  // namespace platform::ui
