#pragma once
// A picture in a rectangle: the whole sprite stretched (Simple), nine-sliced so its borders keep
// their size (Sliced), or partly filled (Filled: horizontally, vertically or radially). Without a
// sprite it is a plain rectangle of its colour.
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  using FillOrigin = int;

  const std::shared_ptr<render::Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<render::Sprite> sprite) { sprite_ = std::move(sprite); }
  // Loads a packaged sprite by resource path ("UI/Popups/panel").
  void SetSprite(std::string_view resourcePath);

  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool v) { fillCenter_ = v; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }
  // Scales nine-slice borders: 2 draws them half as wide.
  float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  void SetPixelsPerUnitMultiplier(float v) { pixelsPerUnitMultiplier_ = v > 0 ? v : 1; }
  // Hits need at least this alpha in the picture under the pointer; 0 tests the rectangle only.
  float alphaHitTestMinimumThreshold() const { return alphaHitThreshold_; }
  void SetAlphaHitTestMinimumThreshold(float v) { alphaHitThreshold_ = v; }

  // Optional: the material's texture, offset and scale replace the sprite's picture.
  const std::shared_ptr<render::Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<render::Material> m) { material_ = std::move(m); }

  // The sprite's size in canvas units (0 without a sprite).
  Vec2 preferredSize() const;
  // Sizes the rectangle to the sprite.
  void SetNativeSize();

  // The rectangle the picture actually covers (after preserving aspect), in local space.
  Rect DrawnRect() const;

  void Populate(const UiDrawContext& context) override;
  bool IsRaycastLocationValid(Vec2 localPoint) const override;

 private:
  void PopulateSliced(const UiDrawContext& context, const Rect& r, Color color);
  void PopulateFilled(const UiDrawContext& context, const Rect& r, Color color);

  std::shared_ptr<render::Sprite> sprite_;
  std::shared_ptr<render::Material> material_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
  FillOrigin fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float pixelsPerUnitMultiplier_ = 1;
  float alphaHitThreshold_ = 0;
};

}  // namespace platform::ui
