#include "scenes/level/CounterWorld.h"

#include <cmath>

#include "level/characters/CharacterManager.h"
#include "level/layout/Background.h"
#include "level/layout/ContactShadow.h"
#include "level/orders/CashRegisterController.h"
#include "level/package/PackageController.h"
#include "level/package/PackageManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/kit/SceneKit.h"
#include "level/layout/EpisodeSurfaces.h"
#include "scenes/level/LevelTemplates.h"
#include "truck/DisableOnTruck.h"

namespace scenes::level {
namespace {

using namespace platform;

constexpr Vec2 kReferenceScreen{1080, 1920};
constexpr float kReferenceAspect = 1080.0f / 1920.0f;

// Depths (world z; the camera looks along +z from kCameraZ).
constexpr float kBackgroundZ = kCameraZ + kBackgroundDistance;
constexpr float kQueueZ = -4.2f;
constexpr float kCounterZ = -5.2f;
constexpr float kOnCounterZ = -5.3f;

// The reference screen, in pixels from the bottom-left: the counter's far edge sits above the desk,
// high enough that every customer stands behind it (no shoes on the counter); the register and the
// bag stand at the front of its top, just behind the lip, short enough to stay under the
// backgrounds' shelves; the customer at the counter stands left of the centre, so the order bubble
// has the right-hand side.
constexpr float kCounterTopY = 790;
constexpr float kOnCounterY = 716;
constexpr Vec2 kFrontCustomerFeet{420, 594};
constexpr float kRegisterX = 915, kRegisterHeight = 180;
constexpr float kBagX = 420, kBagHeight = 172;
constexpr float kQueueSpacing = 1.6f;
constexpr Vec3 kQueueDirection{0, 0, 1};

float HalfViewTangent() { return std::tan(kCameraFieldOfView * 0.5f * kDeg2Rad); }

// Sizes a sprite (at its object's depth) to a height in reference pixels, standing on its bottom edge.
void StandOn(GameObject* go, render::SpriteRenderer* renderer, Vec2 bottomCentre, float heightPixels, float z) {
  float spriteHeight = renderer->sprite() ? renderer->sprite()->worldSize().y : renderer->size().y;
  if (spriteHeight <= 0) spriteHeight = 1;
  const float scale = heightPixels * UnitsPerPixelAt(z) / spriteHeight;
  go->transform()->SetLocalScale({scale, scale, 1});
  go->transform()->SetPosition(WorldAtScreen({bottomCentre.x, bottomCentre.y + heightPixels / 2}, z));
}

render::Camera* BuildCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition({0, 0, kCameraZ});
  auto* camera = go->AddComponent<render::Camera>();
  camera->SetFieldOfView(kCameraFieldOfView);
  camera->SetBackgroundColor(Color::Hex(kit::kWarmBackground));
  return camera;
}

void BuildBackground() {
  GameObject* go = GameObject::Create("Background");
  go->transform()->SetPosition({0, 0, kBackgroundZ});
  go->AddComponent<Background>();
  go->AddComponent<DisableOnTruck>();
}

// A soft shadow on the counter under a thing standing on it, as a child of its root: `width` and
// `height` in the root's local units, centred a hair above its bottom edge.
GameObject* AddShadow(GameObject* root, float bottomLocalY, float width, float height) {
  GameObject* go = GameObject::Create("Shadow", root->transform());
  auto* renderer = go->AddComponent<render::SpriteRenderer>();
  renderer->SetSprite(render::LoadSprite("Episodes/shadow"));
  // Over the counter, under whatever casts it; a hair behind it in depth.
  renderer->SetSortingOrder(1);
  if (!renderer->sprite()) return go;
  const Vec2 size = renderer->sprite()->worldSize();
  go->transform()->SetLocalScale({width / size.x, height / size.y, 1});
  go->transform()->SetLocalPosition({0, bottomLocalY + height * 0.1f, 0.05f});
  return go;
}

float SpriteHeight(const render::SpriteRenderer* renderer) {
  return renderer->sprite() ? renderer->sprite()->worldSize().y : renderer->size().y;
}

void BuildCounter() {
  GameObject* go = GameObject::Create("Counter");
  go->AddComponent<DisableOnTruck>();
  auto* renderer = go->AddComponent<render::SpriteRenderer>();
  renderer->SetSprite(render::LoadSprite("UI/Level/counter"));
  if (!renderer->sprite()) return;
  // As wide as the view with room to spare on wider screens; the desk hides its lower part.
  const float viewWidth = 2 * (kCounterZ - kCameraZ) * HalfViewTangent() * kReferenceAspect;
  const float scale = 1.3f * viewWidth / renderer->sprite()->worldSize().x;
  go->transform()->SetLocalScale({scale, scale, 1});
  const float heightPixels = renderer->sprite()->worldSize().y * scale / UnitsPerPixelAt(kCounterZ);
  go->transform()->SetPosition(WorldAtScreen({kReferenceScreen.x / 2, kCounterTopY - heightPixels / 2}, kCounterZ));
  // The episode's own counter front, the same size as the kit's.
  go->AddComponent<EpisodeSurfaces>()->_counter = renderer;
}

CashRegisterController* BuildCashRegister() {
  GameObject* go = GameObject::Create("Cash Register");
  // Its clip scales the child that holds the picture.
  auto* renderer = GameObject::Create("Register", go->transform())->AddComponent<render::SpriteRenderer>();
  renderer->SetSprite(render::LoadSprite("UI/Level/cash_register"));
  renderer->SetSortingOrder(1);
  StandOn(go, renderer, {kRegisterX, kOnCounterY}, kRegisterHeight, kOnCounterZ);
  const float registerHeight = SpriteHeight(renderer);
  AddShadow(go, -registerHeight / 2, registerHeight * 1.25f, registerHeight * 0.2f);
  go->AddComponent<anim::Animator>(anim::LoadController("Animations/Register/CashRegister"));
  go->AddComponent<DisableOnTruck>();
  return go->AddComponent<CashRegisterController>();
}

PackageManager* BuildPackage() {
  GameObject* go = GameObject::Create("Package");
  auto* bagObject = GameObject::Create("Bag", go->transform());
  auto* bag = bagObject->AddComponent<render::SpriteRenderer>();
  // The episode's bag picture arrives as the renderer's material; the sprite gives its shape.
  bag->SetSprite(render::LoadSprite("Episodes/FastFood/bag"));
  bag->SetSortingOrder(2);
  StandOn(go, bag, {kBagX, kOnCounterY}, kBagHeight, kOnCounterZ);
  const float bagHeight = SpriteHeight(bag);
  auto* shadow = AddShadow(go, -bagHeight / 2, bagHeight * 1.6f, bagHeight * 0.26f)->AddComponent<ContactShadow>();
  shadow->_follow = bagObject;
  shadow->_fadeLift = bagHeight * 0.25f;

  GameObject* particle = GameObject::Create("Particle", go->transform());
  particle->transform()->SetLocalPosition({0, 2.2f, -0.01f});
  auto* sparkle = particle->AddComponent<render::SpriteRenderer>();
  sparkle->SetSprite(render::LoadSprite("UI/Common/coin"));
  sparkle->SetSortingOrder(3);
  particle->AddComponent<anim::Animator>(anim::LoadController("Animations/Stars/BagBurst"));
  particle->SetActive(false);

  go->AddComponent<anim::Animator>(anim::LoadController("Animations/Package/Bag"));
  auto* controller = go->AddComponent<PackageController>();
  controller->_orderDroppedParticle = particle;
  auto* manager = GameObject::Create("Package Manager")->AddComponent<PackageManager>();
  manager->_package = controller;
  return manager;
}

CharacterManager* BuildCharacterManager() {
  auto* manager = GameObject::Create("Character Manager")->AddComponent<CharacterManager>();
  const Vec3 front = WorldAtScreen(kFrontCustomerFeet, kQueueZ);
  manager->_initialPosition = front;
  // The queue runs straight back; the waiting customers stand alternately right and left of it, a
  // whole body's width or more to the side, so no head shows behind another.
  manager->_spawnDirection = kQueueDirection;
  manager->_spawnSpacing = kQueueSpacing;
  manager->_backWallZ = kBackgroundZ;
  return manager;
}

}  // namespace

float UnitsPerPixelAt(float z) { return 2 * (z - kCameraZ) * HalfViewTangent() / kReferenceScreen.y; }

Vec3 WorldAtScreen(Vec2 screenPixels, float z) {
  const float perPixel = UnitsPerPixelAt(z);
  return {(screenPixels.x - kReferenceScreen.x / 2) * perPixel, (screenPixels.y - kReferenceScreen.y / 2) * perPixel,
          z};
}

CounterWorld BuildCounterWorld() {
  CounterWorld world;
  world.camera = BuildCamera();
  BuildBackground();
  world.characterManager = BuildCharacterManager();
  BuildCounter();
  world.cashRegister = BuildCashRegister();
  world.packageManager = BuildPackage();
  return world;
}

}  // namespace scenes::level
