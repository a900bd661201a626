#include "scenes/level/LevelTemplates.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/layout/AmbientGlow.h"
#include "level/layout/AmbientMotion.h"
#include "level/orders/OrderGridItem.h"
#include "level/slots/DraggableSlot.h"
#include "level/slots/Slot.h"
#include "platform/anim/Animator.h"
#include "platform/files/SafeFiles.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRoles.h"
#include "scenes/kit/SceneKit.h"

namespace scenes::level {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;

constexpr float kSlotItemInset = 22;
constexpr std::uint32_t kMoneyGold = 0xffd23f;

GameObject* BuildSlot(Transform* parent) {
  RectTransform* root = MakeRect("Slot", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
  auto* canvas = root->gameObject()->AddComponent<ui::Canvas>();
  canvas->SetOverrideSorting(true);
  auto* slot = root->gameObject()->AddComponent<Slot>();
  AddImage(MakeFill("Frame", root), "UI/Level/slot_frame")->SetRaycastTarget(false);
  RectTransform* item = MakeFill("Item", root, kSlotItemInset);
  // A slot beyond the food list keeps this item, which must not take drags.
  item->gameObject()->AddComponent<DraggableSlot>()->SetEnabled(false);
  RectTransform* lock = MakeFill("Lock", root);
  AddImage(lock, "UI/Level/slot_lock")->SetRaycastTarget(false);
  lock->gameObject()->SetActive(false);
  slot->lockImg = lock->gameObject();
  RectTransform* empty = MakeFill("Empty", root);
  AddImage(empty, "UI/Level/slot_empty")->SetRaycastTarget(false);
  empty->gameObject()->SetActive(false);
  slot->emptyImg = empty->gameObject();
  return root->gameObject();
}

// The food's picture in its slot; the item swaps in the food's own or locked picture.
PrefabBuilder SlotVisual(std::string picture) {
  return [picture](Transform* parent) {
    RectTransform* rect = MakeFill("Visual", parent);
    ui::Image* image = AddImage(rect, picture.c_str());
    image->SetPreserveAspect(true);
    return rect->gameObject();
  };
}

// The food standing on the truck's platform.
PrefabBuilder OfferVisual(std::string picture) {
  return [picture](Transform* parent) {
    RectTransform* rect = MakeFill("Offer Visual", parent);
    AddImage(rect, picture.c_str())->SetPreserveAspect(true);
    return rect->gameObject();
  };
}

// One soft light of a room, in the background picture's pixels (1080 x 1920, from the top left):
// its centre, its size and its colour; a neon light flickers rather than breathes.
struct RoomLight {
  Vec2 centre;
  float size;
  std::uint32_t colour;
  float phase;
  bool flicker = false;
};

// Each room's lights: the sun in the window, the neon star, the sign's sparkle, the porthole's sea,
// the soda sign (the Chinese room's lanterns carry their own).
std::vector<RoomLight> RoomLights(std::string_view episode) {
  if (episode == "Drinks") return {{{700, 300}, 360, 0xfff1a8, 0}};
  if (episode == "FastFood") return {{{540, 680}, 420, 0xff8ab0, 0, true}};
  if (episode == "IceCream") return {{{540, 560}, 560, 0xfff6cf, 0}};
  if (episode == "SeaFood") return {{{540, 420}, 380, 0xbfeaff, 0}};
  if (episode == "SoftDrink") return {{{540, 420}, 640, 0x9ff3ee, 0}};
  return {};
}

// Sprite units are the picture's pixels over 100; y runs up.
Vec3 RoomLocal(Vec2 pixels, float z) { return {(pixels.x - 540) / 100, (960 - pixels.y) / 100, z}; }

render::SpriteRenderer* AddRoomSprite(Transform* parent, const char* name, const std::shared_ptr<render::Sprite>& sprite,
                                      Vec3 local, float scale, int order) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  go->transform()->SetLocalScale({scale, scale, 1});
  auto* renderer = go->AddComponent<render::SpriteRenderer>();
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(order);
  return renderer;
}

AmbientGlow* AddGlow(Transform* parent, Vec3 local, float size, std::uint32_t colour, float phase) {
  auto glow = render::LoadSprite("Episodes/glow");
  if (!glow) return nullptr;
  auto* breath = AddRoomSprite(parent, "Room Light", glow, local, size / 256, -97)->gameObject()->AddComponent<AmbientGlow>();
  breath->_tint = Color::Hex(colour);
  breath->_phase = phase;
  return breath;
}

AmbientMotion* AddMotion(GameObject* go, AmbientMotion::Kind kind, float amount, float period, float phase) {
  auto* motion = go->AddComponent<AmbientMotion>();
  motion->_kind = kind;
  motion->_amount = amount;
  motion->_period = period;
  motion->_phase = phase;
  return motion;
}

// The Chinese room's lanterns hang on strings and swing out of step, each in its warm light. A
// screen narrower than the reference shows less of the wall's sides: the lanterns hang nearer the
// middle there, so none is cut by the screen's edge (`halfVisible`: the wall's pixels shown either
// side of its middle).
void AddLanterns(Transform* room, float halfVisible) {
  auto lantern = render::LoadSprite("Episodes/Chinese/lantern");
  if (!lantern) return;
  struct Hung {
    Vec2 centre;
    float scale, phase;
  };
  // The picture's string starts at its top; the lantern's body is 140 px below that, at scale 1.
  constexpr float kStringToBody = 140, kStringToCentre = 143, kEdgeRoom = 84;
  const float reach = std::max(halfVisible - kEdgeRoom, 0.0f);
  for (Hung h : {Hung{{150, 300}, 1, 0}, Hung{{930, 300}, 1, 0.5f}, Hung{{150, 760}, 0.8f, 0.3f}, Hung{{930, 760}, 0.8f, 0.8f}}) {
    h.centre.x = 540 + std::clamp(h.centre.x - 540, -reach, reach);
    GameObject* pivot = GameObject::Create("Lantern", room);
    pivot->transform()->SetLocalPosition(RoomLocal({h.centre.x, h.centre.y - kStringToBody * h.scale}, -0.02f));
    pivot->transform()->SetLocalScale({h.scale, h.scale, 1});
    AddRoomSprite(pivot->transform(), "Lantern Picture", lantern, {0, -kStringToCentre / 100, 0}, 1, -98);
    // The light stays upright where the lantern hangs at rest: a round glow gains nothing from
    // turning, and an unturned sprite is a plain copy for the software renderer.
    AddGlow(room, RoomLocal(h.centre, -0.025f), 330 * h.scale, 0xffb347, h.phase);
    AddMotion(pivot, AmbientMotion::Kind::Swing, 5, 3.4f, h.phase);
  }
}

// What moves in each room besides its lights: the palm's fronds in the juice bar's window, the
// burger joint's neon star that stutters out now and then (its tube and its light together), the
// stars around the ice-cream sign, the wave crest in the porthole, the diner clock's second hand.
void AddRoomMotion(Transform* room, std::string_view episode, float halfVisible) {
  if (episode == "Chinese") return AddLanterns(room, halfVisible);
  if (episode == "Drinks") {
    if (auto fronds = render::LoadSprite("Episodes/Drinks/palm_leaves"))
      AddMotion(AddRoomSprite(room, "Palm Leaves", fronds, RoomLocal({380, 360}, -0.02f), 1, -98)->gameObject(),
                AmbientMotion::Kind::Swing, 6, 4.4f, 0);
  } else if (episode == "FastFood") {
    if (auto neon = render::LoadSprite("Episodes/FastFood/neon_star")) {
      auto* tube = AddRoomSprite(room, "Neon Star", neon, RoomLocal({540, 680}, -0.02f), 1, -98)->gameObject()->AddComponent<AmbientGlow>();
      tube->_baseAlpha = 0.96f;
      tube->_swing = 0.04f;
      tube->_period = 0.9f;
      tube->_flicker = true;
    }
  } else if (episode == "IceCream") {
    if (auto star = render::LoadSprite("Episodes/IceCream/star")) {
      const Vec2 places[] = {{270, 400}, {810, 420}, {300, 760}, {790, 760}};
      for (int i = 0; i < 4; ++i)
        AddMotion(AddRoomSprite(room, "Star", star, RoomLocal(places[i], -0.02f), 1, -98)->gameObject(),
                  AmbientMotion::Kind::Twinkle, 0.45f, 2.4f, 0.27f * static_cast<float>(i));
    }
  } else if (episode == "SeaFood") {
    if (auto crest = render::LoadSprite("Episodes/SeaFood/wave")) {
      auto* motion = AddMotion(AddRoomSprite(room, "Wave Crest", crest, RoomLocal({540, 432}, -0.02f), 1, -98)->gameObject(),
                               AmbientMotion::Kind::Roll, 0, 3.6f, 0);
      motion->_slide = {0.24f, 0};
      motion->_lift = 0.05f;
    }
  } else if (episode == "SoftDrink") {
    if (auto hand = render::LoadSprite("Episodes/SoftDrink/second_hand"))
      AddMotion(AddRoomSprite(room, "Second Hand", hand, RoomLocal({930, 640}, -0.02f), 1, -98)->gameObject(),
                AmbientMotion::Kind::Tick, 0, 1, 0);
  }
}

void AddRoomLife(GameObject* background, std::string_view episode, float halfVisible) {
  for (const RoomLight& light : RoomLights(episode))
    if (auto* glow = AddGlow(background->transform(), RoomLocal(light.centre, -0.01f), light.size, light.colour, light.phase))
      glow->_flicker = light.flicker;
  AddRoomMotion(background->transform(), episode, halfVisible);
}

// The episode's background as a world sprite that fills the view at kBackgroundDistance, with its
// lights and its one moving thing.
PrefabBuilder BackgroundVisual(std::string picture, std::string episode) {
  return [picture, episode](Transform* parent) {
    GameObject* go = GameObject::Create("Background Visual", parent);
    auto* renderer = go->AddComponent<render::SpriteRenderer>();
    renderer->SetSortingOrder(-100);
    if (auto sprite = render::LoadSprite(picture)) {
      renderer->SetSprite(sprite);
      const float viewHeight = 2 * kBackgroundDistance * std::tan(30.0f * kDeg2Rad);
      const float scale = kBackgroundMargin * viewHeight / sprite->worldSize().y;
      go->transform()->SetLocalScale({scale, scale, 1});
      // The picture's 1920 pixels fill kBackgroundMargin view heights; the view is `aspect` as wide.
      const render::Camera* camera = render::Camera::main();
      const float aspect = camera ? camera->aspect() : 1080.0f / 1920.0f;
      AddRoomLife(go, episode, aspect * 1920 / (2 * kBackgroundMargin));
    }
    return go;
  };
}

GameObject* BuildOrderCell(Transform* parent) {
  RectTransform* root = MakeRect("Cell", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 136});
  root->gameObject()->AddComponent<OrderGridItem>();
  ui::UiRole::Set(root->gameObject(), ui::roles::kOrderCell);
  // One picture and one text: the cell finds them among its children. The count stands beside the
  // food, not over it.
  RectTransform* food = MakeRect("Food", root, {0, 0.5f}, {0, 0.5f}, {4, 0}, {116, 116}, {0, 0.5f});
  AddImage(food, nullptr)->SetPreserveAspect(true);
  RectTransform* count = MakeRect("Count", root, {1, 0}, {1, 0}, {4, 6}, {64, 60}, {1, 0});
  AddText(count, "x1", "LeagueSpartan-Black", 46, Color::Hex(kOutline), ui::TextAnchor::LowerLeft);
  // A locked food's badge, on the picture's upper left: its slot shows only a dark shape.
  RectTransform* lock = MakeRect(OrderGridItem::kLockName, root, {0, 1}, {0, 1}, {0, 0}, {54, 54}, {0, 1});
  AddImage(lock, "UI/Level/order_lock")->SetRaycastTarget(false);
  lock->gameObject()->SetActive(false);
  return root->gameObject();
}

GameObject* BuildMoneyText(Transform* parent) {
  RectTransform* root = MakeRect("Money Text", parent, {0, 0}, {0, 0}, {0, 0}, {320, 120});
  root->gameObject()->AddComponent<ui::CanvasGroup>();
  RectTransform* rise = MakeFill("Rise", root);
  // Gold with the kit's dark outline (copies of the text around it, then the face on top), as the
  // coins and the money counter: it reads over any customer's clothes and any episode's wall.
  constexpr float kOutlineWidth = 5;
  const Vec2 around[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}, {0, -1.6f}};
  for (const Vec2& d : around) {
    RectTransform* edge = MakeRect("Outline", rise, {0, 0}, {1, 1}, d * kOutlineWidth, {0, 0});
    AddText(edge, "$0", "LeagueSpartan-Black", 84, Color::Hex(kOutline), ui::TextAnchor::MiddleCenter);
  }
  RectTransform* label = MakeFill("Label", rise);
  AddText(label, "$0", "LeagueSpartan-Black", 84, Color::Hex(kMoneyGold), ui::TextAnchor::MiddleCenter);
  root->gameObject()->AddComponent<anim::Animator>(anim::LoadController("Animations/Stars/MoneyText"));
  return root->gameObject();
}

GameObject* BuildStep(Transform* parent) {
  RectTransform* root = MakeRect("Step", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 34});
  AddImage(root, "UI/Common/step_red")->SetRaycastTarget(false);
  // The row shares its width out among the steps, however many the episode has.
  root->gameObject()->AddComponent<ui::LayoutElement>()->SetPreferredWidth(10);
  return root->gameObject();
}

GameObject* BuildOfferBox(Transform* parent) {
  RectTransform* root = MakeRect("Box", parent, {0.5f, 1}, {0.5f, 1}, {0, 4}, {64, 64}, {0.5f, 0});
  ui::Image* image = AddImage(root, "UI/Common/offer_box");
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return root->gameObject();
}

GameObject* BuildStepParticle(Transform* parent) {
  RectTransform* root = MakeRect("Current Step", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {58, 58});
  ui::Image* image = AddImage(root, "UI/Level/star_on");
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  root->gameObject()->AddComponent<anim::Animator>(anim::LoadController("Animations/Stars/Sparkle"));
  return root->gameObject();
}

std::string LastSegment(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<json::Json> QuietJson(const std::optional<std::filesystem::path>& file) {
  if (!file) return std::nullopt;
  const files::ReadResult read = files::ReadAtMost(*file, 16 * 1024 * 1024);
  json::Json parsed;
  json::ReadReport report;
  if (!read.text || !json::ParseText(*read.text, parsed, report)) return std::nullopt;
  return parsed;
}

// The templates each episode's bundle and its foods name.
void RegisterCatalogueVisuals() {
  auto& resources = AppResources();
  // Read quietly: a catalogue that cannot be read ends the run with a line of its own.
  auto catalogue = QuietJson(resources.Resolve("Catalogue/PrefabManager", {".json"}));
  if (!catalogue || !catalogue->is_object() || !catalogue->contains("episodeDatas")) return;
  for (const auto& episodePath : (*catalogue)["episodeDatas"]) {
    if (!episodePath.is_string()) continue;
    const std::string episode = LastSegment(episodePath.get<std::string>());
    // Read quietly: a bundle that cannot be read is said once, where it is loaded for play.
    const std::string bundlePath = fmt::format("EpisodePrefabs/{}", episode);
    auto bundle = QuietJson(resources.Resolve(bundlePath, {".json"}));
    if (!bundle || !bundle->is_object()) continue;
    if (auto background = bundle->value("background", std::string()); !background.empty())
      Prefabs::Register(background, BackgroundVisual(fmt::format("Episodes/{}/background", episode), episode));
    if (!bundle->contains("foodItems") || !(*bundle)["foodItems"].is_array()) continue;
    for (const auto& foodPath : (*bundle)["foodItems"]) {
      if (!foodPath.is_string()) continue;
      auto food = resources.LoadJson(foodPath.get<std::string>());
      if (!food) continue;
      const std::string image = food->value("image", std::string());
      if (auto slot = food->value("slotPrefab", std::string()); !slot.empty())
        Prefabs::Register(slot, SlotVisual(image.empty() ? image : image + "_slot"));
      if (auto offer = food->value("offerPrefab", std::string()); !offer.empty())
        Prefabs::Register(offer, OfferVisual(image.empty() ? image : image + "_platform"));
    }
  }
}

}  // namespace

void RegisterLevelTemplates() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Prefabs::Register(kSlotTemplate, BuildSlot);
  Prefabs::Register(kOrderCellTemplate, BuildOrderCell);
  Prefabs::Register(kMoneyTextTemplate, BuildMoneyText);
  Prefabs::Register(kStepTemplate, BuildStep);
  Prefabs::Register(kOfferBoxTemplate, BuildOfferBox);
  Prefabs::Register(kStepParticleTemplate, BuildStepParticle);
  RegisterCatalogueVisuals();
}

}  // namespace scenes::level
