#pragma once
// A sprite: a region of a texture with a pivot, a size in world units and optional nine-slice borders.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Geometry.h"
#include "platform/render/Texture.h"

namespace platform::render {

// Nine-slice borders in texture pixels, measured inwards from each edge.
struct SpriteBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
 public:
  // The whole texture, pivot in the centre.
  explicit Sprite(std::shared_ptr<Texture> texture);
  // region: texture pixels with y = 0 the top row; pivot: normalised, (0, 0) bottom-left.
  Sprite(std::shared_ptr<Texture> texture, Rect region, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
         SpriteBorder border = {});

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Texture pixels, y = 0 the top row.
  const Rect& region() const { return region_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const SpriteBorder& border() const { return border_; }
  void SetBorder(SpriteBorder border) { border_ = border; }
  bool hasBorder() const { return !border_.IsZero(); }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Size in pixels of the region, and in world units (pixels / pixelsPerUnit).
  Vec2 pixelSize() const { return {region_.width, region_.height}; }
  Vec2 worldSize() const { return pixelSize() / pixelsPerUnit_; }
  // The region in normalised texture coordinates (u right, v down).
  Vec2 uvMin() const;
  Vec2 uvMax() const;
  // Alpha at a normalised point of the region ((0, 0) bottom-left).
  float AlphaAt(Vec2 normalised) const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect region_;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
  SpriteBorder border_;
  std::string name_;
};

// A packaged picture as a sprite ("UI/Popups/panel"), with its nine-slice borders when the
// resources' "nine-slice" record lists the path. Cached by the resources layer.
std::shared_ptr<Sprite> LoadSprite(std::string_view path);
// Borders a later LoadSprite of that path applies (scene builders may name their own).
void SetSpriteBorder(std::string_view path, SpriteBorder border);

}  // namespace platform::render
