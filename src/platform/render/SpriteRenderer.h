#pragma once
// A sprite (or a material's texture) drawn as a quad in its object's xy plane, centred on the
// sprite's pivot and sized in world units. World sprites draw after the camera's clear, ordered by
// sorting order and then back to front by distance from the camera.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace platform::render {

class Camera;

class SpriteRenderer : public Component {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool f) { flipY_ = f; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // With a material whose main texture is set, that texture is drawn through the material's offset
  // and scale instead of the sprite's picture (the sprite, if any, still gives size and pivot).
  const std::shared_ptr<Material>& material() const;
  void SetMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }

  // World size when there is no sprite (a material quad); world units.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s) { size_ = s; }

  // The quad's corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 corners[4]) const;
  // The world-space box around the quad.
  Bounds bounds() const;

  // Adds this sprite as seen by the camera to the list; nothing when behind the camera.
  void Draw(const Camera& camera, DrawList& list) const;

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<SpriteRenderer*>& all();

 private:
  std::shared_ptr<Sprite> sprite_;
  std::vector<std::shared_ptr<Material>> materials_;
  Color color_ = Color::White();
  Vec2 size_{1, 1};
  bool flipX_ = false, flipY_ = false;
  int sortingOrder_ = 0;
};

// Adds the quad for a texture region given in texture units with (0, 0) the bottom-left corner;
// the region may run past 0..1, where it wraps (a strip offset).
void AddWrappedQuad(DrawList& list, const Vec2 corners[4], Vec2 offset, Vec2 scale,
                    const std::shared_ptr<Texture>& texture, Color color, std::uint64_t sourceId = 0);

// The camera's world sprites, back to front, into the list.
void DrawWorldSprites(const Camera& camera, DrawList& list);

}  // namespace platform::render
