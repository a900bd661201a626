/*
 * Turns rig records into customer objects. LoadRig reads a record and its pictures into a Rig,
 * checks it and caches it by name; BuildCustomer then creates the hierarchy from that shared,
 * read-only data. RegisterCustomerPrefabs ties the two to the resource names. A bad record is
 * logged and gives nullptr before any object is created, while a missing bag holder is logged but
 * still leaves a usable return value.
 */
#include "scenes/characters/CustomerPrefabs.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "level/characters/CharacterController.h"
#include "level/characters/CharacterManager.h"
#include "level/characters/FaceAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

namespace scenes::characters {
namespace {

using namespace platform;
using Game::FaceAnimation::Type;
using json::Json;

// One joint or body picture. The parent is looked up by name among the objects placed so far, so a
// part has to come after its parent in the record.
struct PartRecord {
  std::string name, parent;
  Vec3 position;
  std::shared_ptr<render::Sprite> sprite;  // empty for joints without a picture
};

// One face picture, cut from a strip texture. The defaults show the whole texture, with the
// vertical offset at 1.
struct FacePartRecord {
  std::string name, parent, material;
  Type type = Type::Mouth;
  Vec3 position;
  Vec2 size, textureScale{1, 1}, textureOffset{0, 1};
  std::shared_ptr<render::Texture> strip;
};

// The parsed record, shared by the customers of one name and not changed after LoadRig returns it.
struct Rig {
  CharacterType type = CharacterType::Female;
  int characterIndex = -1;
  std::string packageHolder;
  std::vector<PartRecord> parts;
  std::vector<FacePartRecord> face;
};

void Fail(const std::string& name, const std::string& why) {
  log::Error(fmt::format("[CustomerPrefabs] => Characters/{}: {}", name, why));
}

// Anything but an array of at least two entries gives the zero vector, and a missing third entry
// gives z = 0. An entry that is not a number throws, which LoadRig catches.
Vec3 ReadVec3(const Json& j) {
  if (!j.is_array() || j.size() < 2) return {};
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.f};
}

// Takes the fallback for null too, which is how optional keys in the record get their defaults.
Vec2 ReadVec2(const Json& j, Vec2 fallback) {
  if (!j.is_array() || j.size() < 2) return fallback;
  return {j[0].get<float>(), j[1].get<float>()};
}

// The match is exact, including case. An unknown word gives no value, and LoadRig then rejects the
// whole record.
std::optional<Type> FaceType(const std::string& text) {
  if (text == "Mouth") return Type::Mouth;
  if (text == "Eyebrows") return Type::Eyebrows;
  if (text == "Eyes") return Type::Eyes;
  return std::nullopt;
}

// The sprite covers the entire texture. Its world size is pixels divided by pixelsPerUnit, so 150
// pixels at 100 per unit are 1.5 units.
std::shared_ptr<render::Sprite> PartSprite(const std::string& path, Vec2 pivot, float pixelsPerUnit) {
  auto texture = render::LoadTexture(path);
  if (!texture) return nullptr;
  auto sprite = std::make_shared<render::Sprite>(
      texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())), pivot,
      pixelsPerUnit);
  sprite->SetName(path);
  return sprite;
}

// The record read once per name; the pictures it names stay loaded with it.
std::shared_ptr<const Rig> LoadRig(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const Rig>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto json = AppResources().LoadJson(fmt::format("Characters/{}/rig", name));
  if (!json || !json->is_object()) {
    Fail(name, "no rig record (run tools/make-customers)");
    return nullptr;
  }
  auto rig = std::make_shared<Rig>();
  try {
    // Only the exact word "Male" selects the male type; a missing key or another word counts as
    // female.
    rig->type = json->value("type", std::string("Female")) == "Male" ? CharacterType::Male : CharacterType::Female;
    rig->characterIndex = json->value("characterIndex", -1);
    rig->packageHolder = json->value("packageHolder", std::string());
    float ppu = json->value("pixelsPerUnit", 100.f);
    for (const Json& p : json->at("parts")) {
      PartRecord part{p.at("name").get<std::string>(), p.at("parent").get<std::string>(), ReadVec3(p.at("position")),
                      nullptr};
      // A part without a sprite key is a plain joint. Once the key is present, the pivot key is
      // required and the picture must load.
      if (p.contains("sprite")) {
        part.sprite = PartSprite(p["sprite"].get<std::string>(), ReadVec2(p.at("pivot"), {0.5f, 0.5f}), ppu);
        if (!part.sprite) {
          Fail(name, fmt::format("part {} has no picture", part.name));
          return nullptr;
        }
      }
      rig->parts.push_back(std::move(part));
    }
    for (const Json& f : json->at("face")) {
      auto type = FaceType(f.at("type").get<std::string>());
      if (!type) {
        Fail(name, "a face part of unknown type");
        return nullptr;
      }
      FacePartRecord part;
      part.name = f.at("name").get<std::string>();
      part.parent = f.at("parent").get<std::string>();
      part.material = f.at("material").get<std::string>();
      part.type = *type;
      part.position = ReadVec3(f.at("position"));
      part.size = ReadVec2(f.at("size"), {0.1f, 0.1f});
      // A missing key becomes a null value here, which ReadVec2 answers with its fallback.
      part.textureScale = ReadVec2(f.value("textureScale", Json()), {1, 1});
      part.textureOffset = ReadVec2(f.value("textureOffset", Json()), {0, 1});
      part.strip = render::LoadTexture(f.at("texture").get<std::string>());
      if (!part.strip) {
        Fail(name, fmt::format("face part {} has no strip", part.name));
        return nullptr;
      }
      rig->face.push_back(std::move(part));
    }
  } catch (const Json::exception& e) {
    // Missing required keys and values of the wrong type end up here, so one faulty entry discards
    // the whole rig.
    Fail(name, fmt::format("unusable rig record: {}", e.what()));
    return nullptr;
  }
  // Stored only once the whole record has been read. Failures are not remembered, so the next
  // request for that name reads the file again.
  cache[name] = rig;
  return rig;
}

// Returns the common base, so the caller can fill in the shared fields without knowing which of
// the two was added.
Game::FaceAnimation::FaceAnimationBase* AddFaceAnimation(GameObject* go, CharacterType type) {
  if (type == CharacterType::Male) return go->AddComponent<Game::FaceAnimation::FaceAnimationMale>();
  return go->AddComponent<Game::FaceAnimation::FaceAnimationFemale>();
}

}  // namespace

GameObject* BuildCustomer(const std::string& name, Transform* parent) {
  auto rig = LoadRig(name);
  // Checked before the first object is created, so a failed rig leaves nothing behind in the
  // scene.
  if (!rig) return nullptr;
  GameObject* root = GameObject::Create(name, parent);
  root->AddComponent<anim::Animator>(anim::LoadController(kBodyController));
  auto* controller = root->AddComponent<CharacterController>();
  controller->_type = rig->type;
  controller->_characterIndex = rig->characterIndex;

  GameObject* model = GameObject::Create("Model", root->transform());
  model->AddComponent<anim::Animator>(anim::LoadController(kFaceController));
  // Name lookup for the parts placed so far, starting with Model so that a record can name it as a
  // parent.
  std::map<std::string, Transform*, std::less<>> objects{{"Model", model->transform()}};
  auto place = [&](const std::string& objectName, const std::string& parentName, Vec3 position) -> GameObject* {
    auto it = objects.find(parentName);
    // An unknown parent name is not an error: the part goes directly under Model.
    Transform* under = it != objects.end() ? it->second : model->transform();
    GameObject* go = GameObject::Create(objectName, under);
    go->transform()->SetLocalPosition(position);
    // A repeated name replaces the earlier entry, so later children attach to the newest object of
    // that name.
    objects[objectName] = go->transform();
    return go;
  };
  for (const PartRecord& part : rig->parts) {
    GameObject* go = place(part.name, part.parent, part.position);
    // The sprite is shared with the other customers built from this rig, unlike the face materials
    // below.
    if (part.sprite) go->AddComponent<render::SpriteRenderer>()->SetSprite(part.sprite);
  }
  for (const FacePartRecord& part : rig->face) {
    GameObject* go = place(part.name, part.parent, part.position);
    auto* renderer = go->AddComponent<render::SpriteRenderer>();
    // The face renderer gets no sprite that could give it dimensions, so its size comes from the
    // record.
    renderer->SetSize(part.size);
    // Each customer gets its own material: the offset is that customer's expression.
    auto material = render::Material::Create(part.material, part.strip);
    material->SetMainTextureScale(part.textureScale);
    material->SetMainTextureOffset(part.textureOffset);
    renderer->SetMaterial(std::move(material));
    auto* face = AddFaceAnimation(go, rig->type);
    face->_animationType = part.type;
    face->_meshRenderer.Reset(renderer);
    // Starts the animation's own offset at the value just given to the material, so the two agree
    // from the beginning.
    face->Offset = part.textureOffset.y;
  }
  // Searched from the root after the parts are in place, because the holder is one of them. If it
  // is not found, the customer is still returned, with _packageHolder left unset.
  if (Transform* holder = root->transform()->Find(rig->packageHolder))
    controller->_packageHolder.Reset(holder);
  else
    Fail(name, fmt::format("no bag holder at \"{}\"", rig->packageHolder));
  return root;
}

void RegisterCustomerPrefabs() {
  // Each builder captures its own copy of the name, which therefore outlives the loop. The rig is
  // read on the first build, not at registration.
  for (const std::string& name : CharacterManager::CharacterNames())
    Prefabs::Register("Characters/" + name, [name](Transform* parent) { return BuildCustomer(name, parent); });
}

}  // namespace scenes::characters
