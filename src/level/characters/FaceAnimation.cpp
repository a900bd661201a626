/*
 * Turns an animated number into a texture offset that shows one drawing of a face part.
 * FindMaterial picks the part's table of values and its material, and Apply, run on each Update,
 * moves the texture when the rounded Offset is in that table. SetTextureOffset does both at once
 * for clip events. The female and male classes supply the tables.
 */
#include "level/characters/FaceAnimation.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/PropertyBindings.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace Game::FaceAnimation {

const char* MaterialKey(Type type) {
  switch (type) {
    case Type::Mouth:
      return "mouth";
    case Type::Eyebrows:
      return "eyebrows";
    case Type::Eyes:
      return "eyes";
  }
  return "";
}

// Going through text gives the same float as a two-decimal literal, which the exact comparison in
// Apply relies on: 1.1600001 becomes "1.16" and then 1.16f. If it cannot be written out, the value
// comes back unchanged.
float FaceAnimationBase::RoundToTwoDecimals(float value) {
  char text[64];
  auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  if (written.ec != std::errc()) return value;
  float parsed = value;
  std::from_chars(text, written.ptr, parsed);
  return parsed;
}

void FaceAnimationBase::Start() { FindMaterial(); }

void FaceAnimationBase::FindMaterial() {
  // Cleared first, so that when no renderer or matching material is found, Apply does nothing
  // rather than move an old one.
  _material.reset();
  auto* renderer = _meshRenderer.get();
  if (!renderer) renderer = GetComponentInParent<platform::render::SpriteRenderer>();
  if (!renderer) return;
  auto found = _values.find(_animationType);
  _clamedValues = found != _values.end() ? found->second : std::vector<float>{};
  const std::string key = MaterialKey(_animationType);
  for (const auto& material : renderer->materials()) {
    if (material && material->name().find(key) != std::string::npos) {
      _material = material;
      return;
    }
  }
}

void FaceAnimationBase::Update() { Apply(false); }

void FaceAnimationBase::SetTextureOffset() {
  FindMaterial();
  Apply(true);
}

void FaceAnimationBase::Apply(bool force) {
  if (!_material || (!force && Offset == _prevOffset)) return;
  const float rounded = RoundToTwoDecimals(Offset);
  Offset = rounded;
  // Values between two drawings are skipped: on the way from 1.0 to 1.16, an Offset of 1.08 leaves
  // the last drawing in place.
  if (std::find(_clamedValues.begin(), _clamedValues.end(), rounded) == _clamedValues.end()) return;
  _prevOffset = rounded;
  _offsetVector.y = rounded;
  _material->SetTextureOffset("_MainTex", {_offsetVector.x, rounded});
}

FaceAnimationFemale::FaceAnimationFemale() : FaceAnimationBase(Values()) {}

std::map<Type, std::vector<float>> FaceAnimationFemale::Values() {
  return {{Type::Mouth, {1.0f, 1.16f, 1.31f}},
          {Type::Eyebrows, {1.0f, 1.18f, 1.33f}},
          {Type::Eyes, {1.0f, 1.18f, 1.39f, 1.56f}}};
}

FaceAnimationMale::FaceAnimationMale() : FaceAnimationBase(Values()) {}

std::map<Type, std::vector<float>> FaceAnimationMale::Values() {
  // The order of the values has no effect, as Apply searches the whole list.
  return {{Type::Mouth, {1.0f, 1.68f, 1.84f}},
          {Type::Eyebrows, {1.0f, 1.64f, 1.82f}},
          {Type::Eyes, {1.0f, 1.23f, 1.43f, 1.76f, 1.6f}}};
}

void RegisterFaceAnimationBindings() {
  using platform::anim::AnimationEvents;
  using platform::anim::PropertyBindings;
  PropertyBindings::RegisterFloatField<FaceAnimationFemale>("FaceAnimationFemale", "Offset",
                                                            &FaceAnimationFemale::Offset);
  PropertyBindings::RegisterFloatField<FaceAnimationMale>("FaceAnimationMale", "Offset", &FaceAnimationMale::Offset);
  // The event is registered on the base class, which holds the method, while Offset is registered
  // for each kind under its own name.
  AnimationEvents::Register<FaceAnimationBase>("SetTextureOffset", &FaceAnimationBase::SetTextureOffset);
}

}  // namespace Game::FaceAnimation
