/*
 * Builds a playable level scene in code and gives tests the means to step it, tap and drag in it.
 * SetUp creates the app on a temporary data folder, registers the templates by name, then loads
 * the scene through BuildLevelScene and runs one frame. The builder leaves its references in the
 * single static LevelScene behind Built(), which the fixture's helpers read, so one level scene
 * exists at a time. WithTutorial and WithoutPopup are read during that build and must be set
 * before it. TearDown releases things in the reverse order and clears the game's statics, so that
 * tests do not see each other's state.
 */
#pragma once
// A headless level screen built from the real level components over the development wiring (the
// packaged configuration, a fresh game data in a private data folder, the catalogue's first
// episode), with plain templates for the slots, the food visuals and the order cells. Tests drive it
// with synthetic pointer input and by the managers' own operations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "data/GameDataManager.h"
#include "level/characters/CharacterController.h"
#include "level/characters/CharacterManager.h"
#include "level/flow/LevelManager.h"
#include "level/flow/StartOfLevelPopups.h"
#include "level/orders/CashRegisterController.h"
#include "level/orders/OrderBubble.h"
#include "level/orders/OrderGridItem.h"
#include "level/orders/OrderManager.h"
#include "level/package/PackageController.h"
#include "level/package/PackageManager.h"
#include "level/slots/DraggableSlot.h"
#include "level/slots/DropTarget.h"
#include "level/slots/Slot.h"
#include "level/slots/SlotManager.h"
#include "level/tutorial/TutorialManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/ScreenOverlays.h"
#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Store.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Presentation.h"
#include "popups/PopupBase.h"
#include "popups/PopupManager.h"
#include "scenes/GamePopups.h"
#include "scenes/Scenes.h"
#include "scenes/characters/PlaceholderCustomer.h"
#include "scenes/level/TutorialCanvas.h"
#include "scenes/truck/TruckView.h"
#include "support/AppFixture.h"
#include "truck/OfferManager.h"
#include "wiring/ContainerManager.h"
#include "wiring/GameInstaller.h"
#include "scenes/level/FrontCanvas.h"
#include "support/GameBoot.h"
#include "support/TempDataFolder.h"

namespace leveltest {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::ui::RectTransform;

// These names link a registration to its later lookup: the scene is loaded, and the templates are
// requested, by the same constants they were registered under.
inline constexpr const char* kSceneName = "LevelLogicTest";
inline constexpr const char* kSlotTemplate = "Test/Level/Slot";
inline constexpr const char* kCellTemplate = "Test/Level/OrderCell";

using testing_support::TempDataFolder;

// The size is relative to the anchors. With equal anchors it is the plain size; with stretched
// anchors it is added to the parent's, so {0, 0} fills the parent and -40 leaves the rectangle 40
// narrower. The position places the pivot relative to the anchors.
inline RectTransform* MakeRect(const std::string& name, platform::Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                               Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  auto* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = RectTransform::Of(go);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

// Every food's slot visual named in the catalogue: a plain picture that takes pointer hits.
inline void RegisterFoodVisuals() {
  // The folder comes from a compile-time definition and is searched with its subfolders, so new
  // foods are picked up without a change here.
  const std::filesystem::path root = std::filesystem::path(QUOBBLE_SOURCE_RESOURCES) / "Catalogue" / "Foods";
  // Group 1 is the text between the quotes of the value, with free spacing around the colon. At
  // least one character is required, so an empty value does not match.
  const std::regex slotPrefab("\"slotPrefab\"\\s*:\\s*\"([^\"]+)\"");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::smatch match;
    // Only the first match of a file is used. A file that names no slot visual is passed over, and
    // nothing is registered for it.
    if (!std::regex_search(text, match, slotPrefab)) continue;
    // The builder captures nothing, so it does not depend on the match or the text, which are gone
    // when it is called later.
    platform::Prefabs::Register(match[1].str(), [](platform::Transform* parent) {
      // Stretched over its parent with no size of its own, so the visual is as large as the item
      // it is put into, and so is the area that takes hits.
      RectTransform* rect = MakeRect("Visual", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
      rect->gameObject()->AddComponent<platform::ui::Image>();
      return rect->gameObject();
    });
  }
}

inline void RegisterTemplates() {
  platform::Prefabs::Register(kSlotTemplate, [](platform::Transform* parent) {
    RectTransform* rect = MakeRect("Slot", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
    rect->gameObject()->AddComponent<platform::ui::Canvas>();
    auto* slot = rect->gameObject()->AddComponent<Slot>();
    RectTransform* lock = MakeRect("Lock", rect, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The lock and the empty picture cover the whole slot. Taking no raycasts, they cannot catch a
    // press meant for the item.
    lock->gameObject()->AddComponent<platform::ui::Image>()->SetRaycastTarget(false);
    slot->lockImg = lock->gameObject();
    RectTransform* empty = MakeRect("Empty", rect, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    empty->gameObject()->AddComponent<platform::ui::Image>()->SetRaycastTarget(false);
    // Hidden at the start, while the lock picture starts visible; the slot gets both objects by
    // reference to switch them.
    empty->gameObject()->SetActive(false);
    slot->emptyImg = empty->gameObject();
    RectTransform* item = MakeRect("Item", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // The item is 200 wide in a slot of 240, which leaves a margin of 20 on each side. Its
    // dragging is switched off in the template, so a fresh slot cannot be dragged until it is
    // enabled.
    item->gameObject()->AddComponent<DraggableSlot>()->SetEnabled(false);
    return rect->gameObject();
  });
  platform::Prefabs::Register(kCellTemplate, [](platform::Transform* parent) {
    RectTransform* rect = MakeRect("Cell", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
    rect->gameObject()->AddComponent<OrderGridItem>();
    // Unlike the slot, the cell is handed no references here; its picture and its count can be
    // told apart only by child name and component, so keep both when changing this.
    MakeRect("Image", rect, {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject()->AddComponent<platform::ui::Image>();
    // Anchored to the lower 30 percent of the cell: 45 of its 150 units.
    MakeRect("Count", rect, {0, 0}, {1, 0.3f}, {0, 0}, {0, 0})->gameObject()->AddComponent<platform::ui::Text>();
    return rect->gameObject();
  });
}

// The references the tests reach into.
struct LevelScene {
  platform::ObjectRef<platform::render::Camera> camera;
  platform::ObjectRef<platform::ui::Canvas> canvas;
  platform::ObjectRef<LevelManager> levelManager;
  platform::ObjectRef<OrderManager> orderManager;
  platform::ObjectRef<OrderBubble> bubble;
  platform::ObjectRef<SlotManager> slotManager;
  platform::ObjectRef<DropTarget> dropTarget;
  platform::ObjectRef<CharacterManager> characterManager;
  platform::ObjectRef<PackageManager> packageManager;
  platform::ObjectRef<PackageController> package;
  platform::ObjectRef<CashRegisterController> cashRegister;
  platform::ObjectRef<PopupManager> popupManager;
  platform::ObjectRef<OfferManager> offerManager;
  // Set only when WithTutorial() is on during the build; otherwise it stays empty.
  platform::ObjectRef<TutorialManager> tutorial;
};

// Whether the next built level scene carries the tutorial canvas (off: the tutorial would block
// the first seconds of every first level).
inline bool& WithTutorial() {
  // A static inside an inline function is one variable for the whole program, so a test file and
  // the builder see the same switch.
  static bool with = false;
  return with;
}
// A popup kind the next built level scene goes without (for the flows that must cope with that).
inline std::optional<PopupType>& WithoutPopup() {
  static std::optional<PopupType> without;
  return without;
}

inline LevelScene& Built() {
  // The builder is registered as a plain function that receives just the scene, so it has no
  // fixture to write to; this static is how its results reach the tests.
  static LevelScene scene;
  return scene;
}

inline void BuildLevelScene(platform::Scene&) {
  LevelScene& s = Built();
  // Drops the references of the scene before. Without it, an optional one such as the tutorial
  // would keep its old value when this build does not set it.
  s = {};
  GameObject::Create("ContainerManager")->AddComponent<DebugBindingsInstaller>();
  // The installer is created first, but its fields are filled at the very end, when the objects
  // they point to exist. Nothing in between may count on them.
  auto* installer = GameObject::Create("GameInstaller")->AddComponent<GameInstaller>();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<platform::render::Camera>();
  camera->SetFieldOfView(60);
  s.camera = camera;

  // The bag on the counter, a unit square a little below the centre of the view.
  GameObject* bag = GameObject::Create("Package");
  bag->transform()->SetPosition({0, -1, 0});
  bag->AddComponent<platform::anim::Animator>(platform::anim::LoadController("Animations/Package/Bag"));
  auto* package = bag->AddComponent<PackageController>();
  GameObject* bagPicture = GameObject::Create("Bag", bag->transform());
  auto* bagRenderer = bagPicture->AddComponent<platform::render::SpriteRenderer>();
  // 100 pixels at 100 pixels per unit make the picture one world unit wide and high, and the pivot
  // {0.5, 0.5} centres it on the bag's position.
  bagRenderer->SetSprite(std::make_shared<platform::render::Sprite>(
      platform::render::Texture::Solid(100, 100, platform::Color::White()), platform::Rect{0, 0, 100, 100},
      Vec2{0.5f, 0.5f}, 100));
  GameObject* particle = GameObject::Create("Particle", bag->transform());
  package->_orderDroppedParticle = particle;
  s.package = package;

  GameObject* registerObject = GameObject::Create("Cash Register");
  registerObject->AddComponent<platform::anim::Animator>(
      platform::anim::LoadController("Animations/Register/CashRegister"));
  s.cashRegister = registerObject->AddComponent<CashRegisterController>();
  GameObject::Create("Register", registerObject->transform());

  auto* canvas = platform::ui::Canvas::CreateCameraPlane("Front Canvas", camera, 5);
  canvas->gameObject()->SetTag("FrontCanvas");
  s.canvas = canvas;
  platform::Transform* root = canvas->transform();

  RectTransform* bubbleRect = MakeRect("Order Bubble", root, {0.5f, 1}, {0.5f, 1}, {0, -400}, {506, 300});
  auto* bubble = bubbleRect->gameObject()->AddComponent<OrderBubble>();
  // 506 - 40 = 466 wide and 24 high, centred 20 above the bubble's lower edge, so it covers the
  // heights from 8 to 32.
  RectTransform* bar = MakeRect("Countdown", bubbleRect, {0, 0}, {1, 0}, {0, 20}, {-40, 24});
  bubble->_countdownInner = bar->gameObject()->AddComponent<platform::ui::Image>();
  // 466 wide and 300 - 80 = 220 high, moved up by 20: it covers the heights from 60 to 280 and
  // stays clear of the countdown bar. Three cells of 150 take 450, so they fit side by side if no
  // gap is set.
  RectTransform* grid = MakeRect("Grid", bubbleRect, {0, 0}, {1, 1}, {0, 20}, {-40, -80});
  grid->gameObject()->AddComponent<platform::ui::GridLayoutGroup>()->SetCellSize({150, 150});
  bubble->_orderGrid = grid;
  bubble->_gridItemPrefab = VisualTemplate(kCellTemplate);
  s.bubble = bubble;

  // The game's own slot grid, in a slot area of the desk's size.
  RectTransform* slotsRect =
      MakeRect("Slots", root, {0.5f, 0}, {0.5f, 0}, {0, 300}, scenes::level::DeskSlotArea(false));
  auto* slotGrid = slotsRect->gameObject()->AddComponent<platform::ui::GridLayoutGroup>();
  auto* slotManager = slotsRect->gameObject()->AddComponent<SlotManager>();
  slotManager->_grid = scenes::level::DeskSlotGrid();
  slotManager->_slotTemplate = VisualTemplate(kSlotTemplate);
  slotManager->gridLayout = slotGrid;
  s.slotManager = slotManager;

  // Sits at the canvas's lower left corner, not over the bag. The drags of the fixture aim at the
  // package manager's screen rectangle, so they do not depend on this placement.
  RectTransform* dropRect = MakeRect("Drop Area", root, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {1.0f / 7, 1.0f / 7});
  s.dropTarget = dropRect->gameObject()->AddComponent<DropTarget>();

  // The managers of the level share one object, so they are found, switched and destroyed
  // together.
  GameObject* managers = GameObject::Create("Level");
  auto* orderManager = managers->AddComponent<OrderManager>();
  orderManager->_orderBubble = bubble;
  s.orderManager = orderManager;
  auto* characterManager = managers->AddComponent<CharacterManager>();
  characterManager->_initialPosition = {0, -3, 2};
  characterManager->_spawnDirection = {0, 0, 1};
  characterManager->_spawnSpacing = 1.5f;
  s.characterManager = characterManager;
  auto* packageManager = managers->AddComponent<PackageManager>();
  packageManager->_package = package;
  s.packageManager = packageManager;
  s.levelManager = managers->AddComponent<LevelManager>();
  managers->AddComponent<StartOfLevelPopups>();

  s.popupManager = scenes::BuildGamePopups(root, nullptr);
  if (WithoutPopup()) {
    platform::Transform* layer = s.popupManager->transform();
    // Runs backwards because taking a child out moves the later ones down by one. Removing index 2
    // of 4 leaves 1 and 0 where they were, while a forward loop would skip a neighbour.
    for (int i = layer->childCount() - 1; i >= 0; --i) {
      GameObject* child = layer->GetChild(i)->gameObject();
      auto* panel = child->GetComponent<PopupBase>();
      // Children without a PopupBase are kept, whatever they are for, and so are popups of another
      // kind.
      if (!panel || panel->type() != *WithoutPopup()) continue;
      // Detached before it is destroyed: a destroyed object can stay in the hierarchy for a while
      // as pending, and a search through the layer's children would still find the popup.
      child->transform()->SetParent(nullptr, false);
      platform::Destroy(child);
    }
  }
  s.offerManager = scenes::truck::BuildTruckView();
  // Without the tutorial the installer's field for it keeps its default, so the wiring has to cope
  // with that.
  if (WithTutorial()) {
    s.tutorial = scenes::level::BuildTutorialCanvas(root);
    installer->_tutorialManager = s.tutorial.get();
  }

  // The hand-over to the wiring. A manager added to this scene has to be assigned here too, before
  // the first frame of SetUp runs.
  installer->_characterManager = characterManager;
  installer->_orderManager = orderManager;
  installer->_dropTarget = s.dropTarget.get();
  installer->_levelManager = s.levelManager.get();
  installer->_slotManager = slotManager;
  installer->_popupManager = s.popupManager.get();
  installer->_packageManager = packageManager;
  installer->_offerManager = s.offerManager.get();
}

// What a careful player earns in a level, computed from its orders before play: the price of every
// item the orders ask for whose food is unlocked (locked foods cannot be dragged).
struct UnlockedItems {
  int count = 0;
  float price = 0;
};
// Call it before play, since deliveries lower the counts it reads. Two units of an unlocked food
// at 3.5 and one of a locked food give count 2 and price 7. Lines without a food are skipped.
inline UnlockedItems UnlockedItemsOf(const std::vector<std::shared_ptr<Order>>& orders) {
  UnlockedItems items;
  for (const auto& order : orders)
    for (const auto& line : order->orderItems())
      if (line && line->foodItem && line->foodItem->unlocked) {
        items.count += line->count;
        items.price += static_cast<float>(line->count) * line->foodItem->price;
      }
  return items;
}

// Base for tests on the built level. A derived fixture changes the setup through Screen() and the
// three hooks instead of overriding SetUp, whose order matters.
class LevelSceneTest : public ::testing::Test {
 protected:
  // Called once in SetUp, when the presentation is created, so a value changed later has no effect
  // on the running test.
  virtual platform::PresentationOptions Screen() const { return {}; }

  // Hooks for a fixture built on this one: before the scenes are registered (the ad service's
  // settings), once the templates are (more of the game's scenery), and after the first frame.
  virtual void BeforeScene() {}
  virtual void AddScenery() {}
  virtual void AfterScene() {}

  void SetUp() override {
    platform::log::SetStderrEnabled(false);
    // Cleared here as well as in TearDown, so the test also starts fresh when something outside
    // this fixture has left state behind.
    ClearStatics();
    platform::Input::Reset();
    platform::haptics::Haptics::ClearRecord();
    // The folder has to be in place before the app and the scene exist, so that the game data they
    // load and save is that of this test.
    data = std::make_unique<TempDataFolder>();
    app = std::make_unique<platform::App>();
    presentation = std::make_unique<platform::Presentation>(*app, Screen());
    BeforeScene();
    // The presentation is built on the app and the overlays on the presentation, so these three
    // can only be created in this order.
    overlays = std::make_unique<platform::ScreenOverlays>(*presentation);
    scenes::RegisterGameScenes();
    scenes::characters::RegisterPlaceholderCustomers();
    // The templates come before the scene is loaded, because the builder and the components it
    // creates ask for them by name.
    RegisterFoodVisuals();
    RegisterTemplates();
    scenes::truck::RegisterTruckTemplates();
    AddScenery();
    platform::SceneManager::Register(kSceneName, BuildLevelScene);
    platform::SceneManager::LoadSceneNow(kSceneName);
    // One frame, so that the components have started before AfterScene and the test body look at
    // them.
    Step();
    AfterScene();
  }
  void TearDown() override {
    // The reverse of the creation order: the overlays and the presentation refer to what was made
    // before them, and the data folder must outlast the app, which may still write to it.
    overlays.reset();
    presentation.reset();
    app.reset();
    data.reset();
    // After the app is gone, so that nothing shut down above can fill the statics again.
    ClearStatics();
    platform::Input::Reset();
  }

  static void ClearStatics() { testing_support::ClearGameStatics(); }

  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) app->Step(dt);
  }
  // The condition is tested before each step and once more after the last, so one that already
  // holds costs no frame, and one that comes true in the final frame still counts. With maxFrames
  // 0 it is just evaluated; false means the limit was reached.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      app->Step(dt);
    }
    return condition();
  }

  LevelScene& scene() { return Built(); }

  // The slot that carries a food, or nullptr.
  Slot* SlotFor(const std::string& foodId) {
    for (Slot* slot : platform::FindObjectsOfType<Slot>())
      if (slot->foodItem() && slot->foodItem()->id() == foodId) return slot;
    return nullptr;
  }
  // The slot's live item (the one not being destroyed).
  static DraggableSlot* ItemOf(Slot* slot) {
    // A slot whose content was replaced can hold two items for a moment, the old one pending
    // destruction. Dragging that one would test an object about to vanish.
    for (DraggableSlot* item : slot->GetComponentsInChildren<DraggableSlot>(true))
      if (!item->gameObject()->IsDestroyPending()) return item;
    return nullptr;
  }
  // The screen point at the centre of a rectangle of the front canvas.
  Vec2 ScreenCentre(RectTransform* rect) const {
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre whatever the pivot:
    // (1, 1) and (3, 5) give (2, 3). The transform's position would be the pivot instead.
    const Vec3 world = (corners[0] + corners[2]) * 0.5f;
    const Vec3 screen = Built().camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  // The bag is a world object and not part of the canvas, so its place on the screen comes from
  // the package manager rather than from ScreenCentre.
  Vec2 BagCentre() const { return Built().packageManager->getScreenRect().center(); }
  // Taps the middle of a button (or any rectangle of the front canvas) by input, as a finger would.
  void TapCentreOf(platform::Component* button) {
    // A failed ASSERT leaves this helper, not the test that called it; the test goes on with the
    // failure recorded.
    ASSERT_NE(button, nullptr);
    platform::Input::ScriptTap(ScreenCentre(RectTransform::Of(button->gameObject())));
    // The scripted tap plays out over frames, so a few are run here for the press and the release
    // to be handled before the caller checks the outcome.
    Step(3);
  }

  // Drags a food's item from its slot onto the bag, finger up at the end.
  void DragFoodOntoBag(const std::string& foodId, int moveFrames = 8) {
    // Fails when no slot shows the food. A locked food can still have a slot, so the caller should
    // pick an unlocked one.
    Slot* slot = SlotFor(foodId);
    ASSERT_NE(slot, nullptr) << foodId;
    DraggableSlot* item = ItemOf(slot);
    ASSERT_NE(item, nullptr);
    // Both ends are measured now, before the drag begins, so the layout has to be settled: step a
    // frame first after a change that moves the slots.
    platform::Input::ScriptDrag(ScreenCentre(RectTransform::Of(item->gameObject())), BagCentre(), moveFrames);
    // The ten extra frames leave room for the press and the release around the moves, and they
    // bound the wait if the script does not finish.
    StepUntil([] { return !platform::Input::scriptRunning(); }, moveFrames + 10);
    // One more frame, so that what the release sets off has been handled when the helper returns.
    Step();
  }

  // The unlocked foods of the episode, in slot order.
  std::vector<std::shared_ptr<FoodItem>> UnlockedFoods() {
    std::vector<std::shared_ptr<FoodItem>> foods;
    for (Slot* slot : platform::FindObjectsOfType<Slot>())
      if (slot->foodItem() && slot->foodItem()->unlocked) foods.push_back(slot->foodItem());
    return foods;
  }

  static int HapticCount(platform::haptics::HapticKind kind) {
    int n = 0;
    // Continuous effects are left out even if their kind matches. SetUp clears the record before
    // the scene is built, so effects played while it loads are counted as well.
    for (const auto& r : platform::haptics::Haptics::Record()) n += !r.continuous && r.kind == kind;
    return n;
  }

  // Declared in the order of creation, so the members' own destruction would run in the same
  // reverse order as TearDown. Keep it when adding one.
  std::unique_ptr<TempDataFolder> data;
  std::unique_ptr<platform::App> app;
  std::unique_ptr<platform::Presentation> presentation;
  std::unique_ptr<platform::ScreenOverlays> overlays;
};

}  // namespace leveltest
