#include "scenes/characters/PlaceholderCustomer.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "level/characters/CharacterController.h"
#include "level/characters/CharacterManager.h"
#include "level/characters/FaceAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace scenes::characters {
namespace {

using namespace platform;
using render::SpriteRenderer;
using render::Texture;

// Converts the pixel sizes below to world units: a leg of 44 x 160 pixels is 0.22 x 0.8 units.
constexpr float kPixelsPerUnit = 200;
// The mouth strip: each drawing is a band of kMouthBand of the texture's height, starting at the
// offsets of the face tables (the whole part of an offset wraps away).
constexpr float kMouthBand = 0.15f;

// Scales the colour but keeps alpha, so a darkened rim stays as opaque as the fill.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A soft-edged ellipse filling the texture.
std::shared_ptr<Texture> Ellipse(int width, int height, Color color, const std::string& name) {
  return Texture::FromFunction(
      width, height,
      [=](int x, int y) {
        // Pixel centres are mapped to -1..1 on both axes, so d is the squared distance from the
        // centre and 1 is the ellipse's edge. The rim starts at d = 0.86, about 93% of the way
        // out.
        const float dx = (x + 0.5f) / width * 2 - 1, dy = (y + 0.5f) / height * 2 - 1;
        const float d = dx * dx + dy * dy;
        if (d > 1) return Color(0, 0, 0, 0);
        const float edge = d > 0.86f ? 0.72f : 1.0f;  // a darker rim reads as an outline
        return Shade(color, edge);
      },
      name);
}

// A rounded box (the legs and the body).
std::shared_ptr<Texture> RoundedBox(int width, int height, float radius, Color color, const std::string& name) {
  return Texture::FromFunction(
      width, height,
      [=](int x, int y) {
        // The nearest point of an inner box that is smaller by the radius on each side. The radius
        // must not exceed half the width or height, or the clamp's limits would cross.
        const float cx = std::clamp(x + 0.5f, radius, width - radius), cy = std::clamp(y + 0.5f, radius, height - radius);
        // Corner pixels are farther from the inner box than the radius and are cut away. On a leg
        // with radius 18, pixel (0, 0) is 17.5 off on both axes, about 24.7 in all, so it stays
        // clear.
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d > radius) return Color(0, 0, 0, 0);
        const bool rim = d > radius - 5 || x < 4 || x >= width - 4 || y < 4 || y >= height - 4;
        return rim ? Shade(color, 0.72f) : color;
      },
      name);
}

// Mouth drawings stacked in bands from the texture's bottom: band i starts at offsets[i] (mod 1).
std::shared_ptr<Texture> MouthStrip(const std::vector<float>& offsets, const std::string& name) {
  constexpr int kWidth = 64, kHeight = 420;
  return Texture::FromFunction(
      kWidth, kHeight,
      [offsets](int x, int y) {
        // Rows count from the top while the bands count from the bottom, hence the flip.
        const float v = 1 - (y + 0.5f) / kHeight;  // 0 at the bottom
        const float u = (x + 0.5f) / kWidth * 2 - 1;
        for (size_t i = 0; i < offsets.size(); ++i) {
          // Keeps the fractional part, so offsets 1.25 and 0.25 mean the same band. Because of
          // floor, negative values wrap upwards too: -0.3 becomes 0.7.
          const float start = offsets[i] - std::floor(offsets[i]);
          // Height within the band, from 0 to 1; a band covers 0.15 of 420 rows, which is 63. If
          // bands overlap, the first in the list wins.
          const float local = (v - start) / kMouthBand;
          if (local < 0 || local > 1) continue;
          // 0: a flat line, 1: a smile, 2: a frown.
          const float curve = i == 1 ? 0.35f : i == 2 ? -0.35f : 0.0f;
          // For the smile the middle of the line lies at 0.15 of the band and its ends, at u =
          // 0.7, at about 0.32, so the corners turn up. The frown mirrors this with 0.85 and about
          // 0.68.
          const float centre = 0.5f + curve * (1 - u * u) * -1;
          // The line is 0.18 of the band thick, about 11 rows, and spans the middle 70% of the
          // width. Even at the lowest and highest points it stays inside its band.
          if (std::fabs(u) < 0.7f && std::fabs(local - centre) < 0.09f) return Color(0.35f, 0.12f, 0.12f, 1);
          return Color(0, 0, 0, 0);
        }
        return Color(0, 0, 0, 0);
      },
      name);
}

std::shared_ptr<render::Sprite> SpriteOf(std::shared_ptr<Texture> texture, Vec2 pivot) {
  // Measured before the texture pointer is moved into the sprite on the next line.
  const Rect region{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return std::make_shared<render::Sprite>(std::move(texture), region, pivot, kPixelsPerUnit);
}

SpriteRenderer* AddPart(const std::string& name, Transform* parent, Vec3 local, std::shared_ptr<Texture> texture,
                        Vec2 pivot) {
  GameObject* part = GameObject::Create(name, parent);
  part->transform()->SetLocalPosition(local);
  auto* renderer = part->AddComponent<SpriteRenderer>();
  renderer->SetSprite(SpriteOf(std::move(texture), pivot));
  return renderer;
}

// A stable colour per name, so the queue reads as different people.
Color ShirtColour(const std::string& name) {
  // The hash picks one of the eight colours, so a name keeps its shirt for the whole run.
  // Different names may share a colour.
  static const Color palette[] = {Color::Hex(0xe4572e), Color::Hex(0x29335c), Color::Hex(0x669bbc),
                                  Color::Hex(0x8ac926), Color::Hex(0xffca3a), Color::Hex(0x6a4c93),
                                  Color::Hex(0xff595e), Color::Hex(0x1982c4)};
  return palette[std::hash<std::string>{}(name) % std::size(palette)];
}
Color SkinColour(const std::string& name) {
  static const Color tones[] = {Color::Hex(0xf1c27d), Color::Hex(0xe0ac69), Color::Hex(0xc68642),
                                Color::Hex(0x8d5524), Color::Hex(0xffdbac)};
  // Dividing by 7 first keeps the skin tone from simply following the shirt: a hash of 15 gives
  // shirt 7 and tone 2.
  return tones[(std::hash<std::string>{}(name) / 7) % std::size(tones)];
}

// Face supplies the mouth offsets through its static Values(), and the list must not be empty
// because the first entry is the starting drawing.
template <class Face>
void AddMouth(const std::string& name, Transform* head) {
  const std::vector<float> offsets = Face::Values().at(Game::FaceAnimation::Type::Mouth);
  // The plain white sprite gives the mouth its size, 0.24 x 0.08 units; the drawing itself comes
  // from the material's strip.
  SpriteRenderer* mouth = AddPart("Mouth", head, {0, -0.07f, -0.004f}, Texture::Solid(48, 16, Color::White()),
                                  {0.5f, 0.5f});
  auto material = render::Material::Create(name + "_mouth", MouthStrip(offsets, name + "_mouth_strip"));
  // Scaling the height to one band shows a single drawing at a time, and moving the offset
  // switches to another. The first offset selects the flat line.
  material->SetMainTextureScale({1, kMouthBand});
  material->SetMainTextureOffset({0, offsets.front()});
  mouth->SetMaterials({material});
  mouth->SetMaterial(material);
  auto* face = mouth->gameObject()->AddComponent<Face>();
  face->_animationType = Game::FaceAnimation::Type::Mouth;
  face->Offset = offsets.front();
}

GameObject* BuildPlaceholder(const std::string& name, Transform* parent) {
  // True only when the name begins with "Male"; a name beginning with "Female" does not match.
  const bool male = name.rfind("Male", 0) == 0;
  GameObject* root = GameObject::Create(name, parent);
  auto* controller = root->AddComponent<CharacterController>();
  controller->_type = male ? CharacterType::Male : CharacterType::Female;
  root->AddComponent<anim::Animator>(anim::LoadController("Animations/Characters/PlaceholderBody"));

  GameObject* model = GameObject::Create("Model", root->transform());
  model->AddComponent<anim::Animator>(anim::LoadController(male ? "Animations/Characters/PlaceholderFaceMale"
                                                                : "Animations/Characters/PlaceholderFaceFemale"));
  const Color shirt = ShirtColour(name), skin = SkinColour(name), trousers = Color::Hex(0x3d405b);
  // The pivot is at the top, so the leg hangs from the hip at 0.78 down to -0.02. Its top reaches
  // 0.04 above the torso's base at 0.74, which hides the joint.
  AddPart("LegL", model->transform(), {-0.14f, 0.78f, 0.002f}, RoundedBox(44, 160, 18, trousers, "leg"), {0.5f, 1});
  AddPart("LegR", model->transform(), {0.14f, 0.78f, 0.002f}, RoundedBox(44, 160, 18, trousers, "leg"), {0.5f, 1});

  GameObject* torso = GameObject::Create("Torso", model->transform());
  torso->transform()->SetLocalPosition({0, 0.74f, 0});
  // The pivot is at the bottom, so the body grows up from the torso's origin to 0.65 for men and
  // 0.6 for women. The head, centred at 0.78 with a half height of 0.34, overlaps it.
  AddPart("Body", torso->transform(), {0, 0, 0}, RoundedBox(150, male ? 130 : 120, 40, shirt, "body"), {0.5f, 0});
  GameObject* bagHolder = GameObject::Create("BagHolder", torso->transform());
  bagHolder->transform()->SetLocalPosition({0.28f, 0.15f, -0.05f});
  controller->_packageHolder = bagHolder->transform();

  SpriteRenderer* head = AddPart("Head", torso->transform(), {0, 0.78f, -0.002f}, Ellipse(120, 136, skin, "head"),
                                 {0.5f, 0.5f});
  // Hair, eyes and mouth are placed relative to the head, each with its own small z offset; added
  // to the head's -0.002 they come to -0.004, -0.005 and -0.006.
  AddPart("Hair", head->transform(), {0, 0.2f, -0.002f},
          Ellipse(126, male ? 56 : 80, male ? Color::Hex(0x3b2416) : Color::Hex(0x8c4a1f), "hair"), {0.5f, 0.5f});
  AddPart("Eyes", head->transform(), {0, 0.03f, -0.003f},
          Texture::FromFunction(
              60, 16,
              [](int x, int y) {
                // Two dots of radius 6.5 pixels, 36 pixels apart: each pixel is tested against the
                // nearer centre.
                const float dl = std::hypot(x - 12.0f, y - 8.0f), dr = std::hypot(x - 48.0f, y - 8.0f);
                return std::min(dl, dr) < 6.5f ? Color::Hex(0x1d1d1d) : Color(0, 0, 0, 0);
              },
              "eyes"),
          {0.5f, 0.5f});
  if (male) {
    AddMouth<Game::FaceAnimation::FaceAnimationMale>(name, head->transform());
  } else {
    AddMouth<Game::FaceAnimation::FaceAnimationFemale>(name, head->transform());
  }
  return root;
}

}  // namespace

void RegisterPlaceholderCustomers() {
  // Runs before the first prefab is registered, so the hooks are in place by the time a
  // placeholder can be built.
  RegisterLevelAnimationHooks();
  for (const std::string& name : CharacterManager::CharacterNames())
    Prefabs::Register("Characters/" + name, [name](Transform* parent) { return BuildPlaceholder(name, parent); });
}

}  // namespace scenes::characters
