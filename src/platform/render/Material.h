#pragma once
// A material: a main texture drawn through an offset and a scale in texture space. The offset wraps,
// so a strip of drawings (a face's mouths, say) selects one by moving the offset in steps.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform::render {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, std::shared_ptr<Texture> mainTexture = nullptr)
      : name_(std::move(name)), mainTexture_(std::move(mainTexture)) {}

  static std::shared_ptr<Material> Create(std::string name, std::shared_ptr<Texture> mainTexture) {
    return std::make_shared<Material>(std::move(name), std::move(mainTexture));
  }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
  // In texture units (1 = the whole texture); (0, 0) is the texture's bottom-left corner.
  Vec2 mainTextureOffset() const { return offset_; }
  void SetMainTextureOffset(Vec2 offset) { offset_ = offset; }
  Vec2 mainTextureScale() const { return scale_; }
  void SetMainTextureScale(Vec2 scale) { scale_ = scale; }
  // Property-name forms, as animation tracks and game code address them ("_MainTex").
  Vec2 GetTextureOffset(const std::string& property) const;
  void SetTextureOffset(const std::string& property, Vec2 offset);

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

 private:
  std::string name_;
  std::shared_ptr<Texture> mainTexture_;
  Vec2 offset_{0, 0};
  Vec2 scale_{1, 1};
  Color color_ = Color::White();
};

inline Vec2 Material::GetTextureOffset(const std::string&) const { return offset_; }
inline void Material::SetTextureOffset(const std::string&, Vec2 offset) { offset_ = offset; }

}  // namespace platform::render
