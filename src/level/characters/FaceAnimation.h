#pragma once
// The face parts of a customer: an animated value (`Offset`) picks one drawing out of a strip
// texture by moving the face material's texture offset, but only to values of the part's table.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace platform::render {
class Material;
class SpriteRenderer;
}  // namespace platform::render

namespace Game::FaceAnimation {

enum class Type { Mouth = 0, Eyebrows = 1, Eyes = 2 };

// "mouth", "eyebrows", "eyes": what the face material's name contains.
const char* MaterialKey(Type type);

// The parts' shared behaviour; the two kinds differ in their tables only.
class FaceAnimationBase : public platform::Component {
 public:
  // Animated by the face clips.
  float Offset = 0;

  // Editor settings.
  Type _animationType = Type::Mouth;
  platform::ObjectRef<platform::render::SpriteRenderer> _meshRenderer;

  // Looks the renderer and material up again and applies the current offset at once.
  void SetTextureOffset();

  const std::vector<float>& clamedValues() const { return _clamedValues; }
  float appliedOffset() const { return _prevOffset; }

  void Start() override;
  void Update() override;

  // A value brought to two decimals the way the offsets are compared ("0.00" and back).
  static float RoundToTwoDecimals(float value);

 protected:
  explicit FaceAnimationBase(std::map<Type, std::vector<float>> values) : _values(std::move(values)) {}

 private:
  void FindMaterial();
  void Apply(bool force);

  std::map<Type, std::vector<float>> _values;
  std::vector<float> _clamedValues;
  std::shared_ptr<platform::render::Material> _material;
  float _prevOffset = 0;
  platform::Vec2 _offsetVector{0, 0};
};

class FaceAnimationFemale : public FaceAnimationBase {
 public:
  FaceAnimationFemale();
  static std::map<Type, std::vector<float>> Values();
};

class FaceAnimationMale : public FaceAnimationBase {
 public:
  FaceAnimationMale();
  static std::map<Type, std::vector<float>> Values();
};

// Registers the `Offset` fields for animation tracks and SetTextureOffset for clip events.
void RegisterFaceAnimationBindings();

}  // namespace Game::FaceAnimation
