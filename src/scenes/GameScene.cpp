#include "scenes/GameScene.h"

#include <fmt/format.h>

#include <tuple>
#include <vector>

#include "data/GameDataManager.h"
#include "frame/startup/GameInstaller.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "popups/ButtonBase.h"
#include "scenes/SceneKit.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;

constexpr float kCameraDistance = 10;
constexpr float kFrontPlaneDistance = 5;
constexpr int kSlotCount = 8;
constexpr int kSlotsPerRow = 4;
constexpr float kSlotSize = 240;

// Dresses the screen in the current episode once the game data is in (the development wiring
// brings it up only after the scene has been built).
class EpisodeBackdrop : public Component {
 public:
  ObjectRef<render::Camera> camera;
  ObjectRef<render::SpriteRenderer> background;
  std::vector<ObjectRef<ui::Image>> slotFoods;
  std::vector<ObjectRef<ui::Image>> slotLocks;
  ObjectRef<ui::Text> levelText;

  void Start() override {
    auto* data = FindObjectOfType<GameDataManager>(true);
    auto progress = data ? data->episodeProgress() : nullptr;
    const std::string episode = progress ? progress->episodeId() : kDefaultEpisode;
    SetBackground(episode);
    SetFoods(data);
    if (auto* text = levelText.get(); text && progress)
      text->SetText(fmt::format("Level {}", progress->totalLevelIndex()));
  }

 private:
  void SetBackground(const std::string& episode) {
    auto texture = render::LoadTexture(fmt::format("Episodes/{}/background", episode));
    if (!texture) texture = render::LoadTexture(fmt::format("Episodes/{}/background", kDefaultEpisode));
    if (!texture || !camera || !background) return;
    // Fills the view's height at its distance: pixels per unit follow from that height.
    const float viewHeight = camera->FrustumHeightAtDistance(kCameraDistance);
    background->SetSprite(std::make_shared<render::Sprite>(
        texture, Rect{0, 0, float(texture->width()), float(texture->height())}, Vec2{0.5f, 0.5f},
        texture->height() / viewHeight));
  }

  void SetFoods(GameDataManager* data) {
    auto bundle = data && data->prefabManager() ? data->prefabManager()->GetLoadedPrefabData() : nullptr;
    if (!bundle || !bundle->foodItems()) return;
    const auto& foods = *bundle->foodItems();
    for (size_t i = 0; i < slotFoods.size() && i < foods.size(); ++i) {
      ui::Image* image = slotFoods[i].get();
      if (!image || !foods[i]) continue;
      auto sprite = (foods[i]->unlocked ? foods[i]->image() : foods[i]->lockedImage()).Get();
      if (!sprite) continue;
      image->SetSprite(sprite);
      image->SetEnabled(true);
      if (ui::Image* lock = i < slotLocks.size() ? slotLocks[i].get() : nullptr) lock->SetEnabled(!foods[i]->unlocked);
    }
  }
};

render::Camera* BuildCamera() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 0, -kCameraDistance});
  auto* camera = cameraObject->AddComponent<render::Camera>();
  camera->SetFieldOfView(60);
  camera->SetBackgroundColor(Color::Hex(kWarmBackground));
  return camera;
}

void BuildSlots(RectTransform* desk, EpisodeBackdrop* backdrop) {
  const float width = kSlotsPerRow * kSlotSize;
  RectTransform* slots = MakeRect("Slots", desk, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {width, 2 * kSlotSize});
  for (int i = 0; i < kSlotCount; ++i) {
    const int row = i / kSlotsPerRow, column = i % kSlotsPerRow;
    const Vec2 position{(column + 0.5f) * kSlotSize - width / 2, (0.5f - row) * kSlotSize};
    RectTransform* slot = MakeRect(fmt::format("Slot {}", i), slots, {0.5f, 0.5f}, {0.5f, 0.5f}, position,
                                   {kSlotSize, kSlotSize});
    AddImage(slot, "UI/Level/slot_frame")->SetRaycastTarget(false);
    RectTransform* food = MakeFill("Food", slot, 30);
    auto* picture = AddImage(food, nullptr);
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
    picture->SetEnabled(false);
    backdrop->slotFoods.emplace_back(picture);
    auto* lock = AddImage(MakeFill("Lock", slot), "UI/Level/slot_lock");
    lock->SetRaycastTarget(false);
    lock->SetEnabled(false);
    backdrop->slotLocks.emplace_back(lock);
  }
}

void BuildFrontCanvas(render::Camera* camera, EpisodeBackdrop* backdrop) {
  ui::Canvas* canvas = ui::Canvas::CreateCameraPlane("Front Canvas", camera, kFrontPlaneDistance);
  canvas->gameObject()->SetTag("FrontCanvas");
  Transform* root = canvas->transform();

  RectTransform* topBar = MakeRect("Top Bar", root, {0, 1}, {1, 1}, {0, 0}, {0, 180}, {0.5f, 1});
  AddImage(topBar, "UI/Level/top_bar")->SetRaycastTarget(false);
  // The top bar's buttons press and sound now; the popups they open arrive with their own screens.
  for (auto [name, anchor, x, sprite] : {std::tuple{"Settings Button", Vec2{0, 0.5f}, 100.0f, "UI/Level/button_settings"},
                                        std::tuple{"Map Button", Vec2{1, 0.5f}, -100.0f, "UI/Level/button_map"}}) {
    RectTransform* rect = MakeRect(name, topBar, anchor, anchor, {x, 0}, {140, 140});
    AddImage(rect, sprite);
    rect->gameObject()->AddComponent<ButtonBase>()->AnimationObject = rect;
  }
  RectTransform* level = MakeRect("Level Display", topBar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {380, 110});
  AddImage(level, "UI/Level/level_display")->SetRaycastTarget(false);
  backdrop->levelText = AddText(MakeFill("Text", level, 8), "Level 1", "LeagueSpartan-Black", 56,
                                Color::Hex(kOutline), ui::TextAnchor::MiddleCenter);

  RectTransform* desk = MakeRect("Desk", root, {0, 0}, {1, 0}, {0, 0}, {0, 560}, {0.5f, 0});
  AddImage(desk, "UI/Level/desk")->SetRaycastTarget(false);
  BuildSlots(desk, backdrop);

  RectTransform* counter = MakeRect("Counter", root, {0, 0}, {1, 0}, {0, 540}, {0, 280}, {0.5f, 0});
  AddImage(counter, "UI/Level/counter")->SetRaycastTarget(false);
  RectTransform* register_ = MakeRect("Cash Register", counter, {1, 1}, {1, 1}, {-200, -40}, {320, 300}, {0.5f, 0});
  AddImage(register_, "UI/Level/cash_register")->SetRaycastTarget(false);
}

void BuildGame(Scene&) {
  // The development wiring runs first, so that its services exist when the scene is injected.
  GameObject::Create("ContainerManager")->AddComponent<DebugBindingsInstaller>();
  GameObject::Create("GameInstaller")->AddComponent<GameInstaller>();

  render::Camera* camera = BuildCamera();
  GameObject* backgroundObject = GameObject::Create("Background");
  auto* background = backgroundObject->AddComponent<render::SpriteRenderer>();
  background->SetSortingOrder(-10);

  auto* backdrop = GameObject::Create("Episode Backdrop")->AddComponent<EpisodeBackdrop>();
  backdrop->camera = camera;
  backdrop->background = background;
  BuildFrontCanvas(camera, backdrop);
}

}  // namespace

void RegisterGameScene() { SceneManager::Register(kGameSceneName, BuildGame); }

}  // namespace scenes
