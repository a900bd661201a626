#include "scenes/level/FrontCanvas.h"

#include <fmt/format.h>

#include <tuple>

#include "level/layout/EpisodeSurfaces.h"
#include "level/layout/FrontCanvasLayout.h"
#include "platform/log/Log.h"
#include "level/layout/SlotGlass.h"
#include "level/layout/TopBar.h"
#include "level/layout/TopBarFit.h"
#include "level/layout/BubbleAnchor.h"
#include "level/orders/OrderBubble.h"
#include "level/orders/OrderManager.h"
#include "level/progress/MoneyTextAnimation.h"
#include "level/progress/StarBar.h"
#include "level/slots/DropTarget.h"
#include "level/slots/SlotManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/level/CounterWorld.h"
#include "scenes/level/EpisodeProgressView.h"
#include "scenes/level/LevelTemplates.h"
#include "shared/EpisodeProgress.h"
#include "shared/MoneyDisplay.h"
#include "truck/DisableOnTruck.h"

namespace scenes::level {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;

// Reference layout (canvas units on the 1080 x 1920 reference screen).
constexpr float kTopBarHeight = 180;
// Two rows of slots fit the slot area on the reference screen and, on screens narrower than the
// slot manager's limit, in the 80 % of it that the lowered desk leaves, at its 95 % cells and 50
// spacing.
constexpr float kDeskHeight = 600;
constexpr float kSlotInset = 24;
// Eight slots in two rows of four.
constexpr SlotGrid kSlotGrid{};
// Right of the customer's head, under the backgrounds' centrepieces; its right edge stays put and a
// wider order grows it to the left.
constexpr float kBubbleTop = 590;  // clear of the first waiting customer's head
constexpr float kBubbleRightMargin = 36;
constexpr float kBubbleHeight = 262;
constexpr float kOrderCell = 136;
constexpr float kOrderCellWidth = 160;
constexpr float kMinMarginTopBarBubble = 40;
// Layers above the front canvas: the slots draw at 5 before the first start and at 10 to 12 after.
constexpr int kGlassSortingOrder = 7;
constexpr int kFloatingTextsSortingOrder = 20;

struct TopBarParts {
  RectTransform* rect = nullptr;
  RectTransform* moneyCounter = nullptr;
};

StarBar* BuildStarBar(RectTransform* parent) {
  RectTransform* bar = MakeRect("Star Bar", parent, {0, 0}, {0, 0}, {0, 10}, {600, 64}, {0, 0});
  AddImage(bar, "UI/Level/star_bar_bg")->SetRaycastTarget(false);
  RectTransform* track = MakeFill("Track", bar, 9);
  RectTransform* fill = MakeFill("Fill", track);
  AddImage(fill, "UI/Level/star_bar_fill")->SetRaycastTarget(false);
  auto* starBar = bar->gameObject()->AddComponent<StarBar>();
  starBar->_fillerBar = fill;

  RectTransform* glow = MakeRect("Fill Glow", fill, {1, 0.5f}, {1, 0.5f}, {0, 0}, {70, 70});
  AddImage(glow, "UI/Level/star_on", Color{1, 1, 1, 0.85f})->SetRaycastTarget(false);
  glow->gameObject()->AddComponent<anim::Animator>(anim::LoadController("Animations/Stars/Sparkle"));
  glow->gameObject()->SetActive(false);
  starBar->_particleFx = glow->gameObject();

  for (int i = 0; i < 3; ++i) {
    RectTransform* star = MakeRect(fmt::format("Star {}", i), track, {0.3f * (i + 1), 0.5f},
                                   {0.3f * (i + 1), 0.5f}, {0, 4}, {96, 96});
    AddImage(star, "UI/Level/star_off")->SetRaycastTarget(false);
    star->gameObject()->AddComponent<anim::Animator>(anim::LoadController("Animations/Stars/Star"));
    starBar->_stars.emplace_back(star);
  }
  return starBar;
}

TopBarParts BuildTopBar(Transform* root) {
  TopBarParts parts;
  RectTransform* topBar = MakeRect("Top Bar", root, {0, 1}, {1, 1}, {0, 0}, {0, kTopBarHeight}, {0.5f, 1});
  AddImage(topBar, "UI/Level/top_bar")->SetRaycastTarget(false);
  parts.rect = topBar;
  auto* bar = topBar->gameObject()->AddComponent<TopBar>();

  // Both buttons stand at the left, so sliding them to negative x takes them off the screen.
  ButtonBase* buttons[2];
  for (auto [index, name, x, sprite] :
       {std::tuple{0, "Settings Button", 100.0f, "UI/Level/button_settings"},
        std::tuple{1, "Map Button", 256.0f, "UI/Level/button_map"}}) {
    RectTransform* rect = MakeRect(name, topBar, {0, 0}, {0, 0}, {x, 90}, {140, 140});
    AddImage(rect, sprite);
    buttons[index] = rect->gameObject()->AddComponent<ButtonBase>();
    buttons[index]->AnimationObject = rect;
  }
  bar->_settingsButton = buttons[0];
  bar->_mapButton = buttons[1];
  ui::UiRole::Set(buttons[0]->gameObject(), ui::roles::kSettings);
  ui::UiRole::Set(buttons[1]->gameObject(), ui::roles::kMap);

  RectTransform* display = MakeRect("Level Display", topBar, {0, 0}, {0, 0}, {40, 18}, {640, 150}, {0, 0});
  auto* group = display->gameObject()->AddComponent<ui::CanvasGroup>();
  bar->_levelDisplay = group;
  StarBar* starBar = BuildStarBar(display);
  RectTransform* level = MakeRect("Level", display, {0, 1}, {0, 1}, {14, 4}, {400, 60}, {0, 1});
  starBar->_levelText =
      AddText(level, "level 1", "LeagueSpartan-Black", 50, Color::Hex(kCream), ui::TextAnchor::MiddleLeft);

  RectTransform* money = MakeRect("Money Counter", topBar, {1, 0}, {1, 0}, {-36, 90}, {320, 100}, {1, 0.5f});
  AddImage(money, "UI/Level/money_counter")->SetRaycastTarget(false);
  RectTransform* coin = MakeRect("Coin", money, {0, 0.5f}, {0, 0.5f}, {46, 0}, {104, 104});
  ui::Image* coinImage = AddImage(coin, "UI/Common/coin");
  coinImage->SetPreserveAspect(true);
  coinImage->SetRaycastTarget(false);
  RectTransform* amount = MakeRect("Amount", money, {0, 0}, {1, 1}, {50, 2}, {-120, -10});
  auto* display_ = money->gameObject()->AddComponent<MoneyDisplay>();
  display_->text = AddText(amount, "0", "LeagueSpartan-Black", 60, Color::Hex(kCream), ui::TextAnchor::MiddleCenter);
  parts.moneyCounter = money;
  auto* fit = topBar->gameObject()->AddComponent<TopBarFit>();
  fit->_levelDisplay = display;
  fit->_moneyCounter = money;
  return parts;
}

OrderManager* BuildOrderBubble(Transform* root, RectTransform*& bubbleRect) {
  RectTransform* bubble =
      MakeRect("Order Bubble", root, {1, 1}, {1, 1}, {-kBubbleRightMargin, -kBubbleTop}, {506, kBubbleHeight}, {1, 1});
  bubbleRect = bubble;
  AddImage(bubble, "UI/Level/order_bubble")->SetRaycastTarget(false);
  // The tail points down-left, at the customer's head.
  RectTransform* tail = MakeRect("Tail", bubble, {0, 0}, {0, 0}, {40, 16}, {120, 100}, {0.5f, 1});
  tail->SetLocalScale({-1, 1, 1});
  AddImage(tail, "UI/Level/order_bubble_tail")->SetRaycastTarget(false);

  RectTransform* grid = MakeRect("Grid", bubble, {0, 1}, {1, 1}, {0, -22}, {-40, kOrderCell}, {0.5f, 1});
  auto* layout = grid->gameObject()->AddComponent<ui::GridLayoutGroup>();
  layout->SetCellSize({kOrderCellWidth, kOrderCell});
  layout->SetSpacing({8, 0});
  layout->SetChildAlignment(ui::TextAnchor::MiddleCenter);
  layout->SetConstraint(ui::GridLayoutGroup::Constraint::FixedRowCount, 1);

  RectTransform* barBack = MakeRect("Countdown", bubble, {0, 0}, {1, 0}, {0, 30}, {-64, 52}, {0.5f, 0});
  AddImage(barBack, "UI/Level/countdown_bar_bg")->SetRaycastTarget(false);
  RectTransform* inner = MakeFill("Countdown Inner", barBack, 12);
  ui::Image* fill = AddImage(inner, "UI/Level/countdown_bar_fill");
  fill->SetRaycastTarget(false);

  auto* view = bubble->gameObject()->AddComponent<OrderBubble>();
  view->_countdownInner = fill;
  view->_orderGrid = grid;
  view->_gridItemPrefab = VisualTemplate(kOrderCellTemplate);
  bubble->gameObject()->SetActive(false);

  auto* manager = GameObject::Create("Order Manager")->AddComponent<OrderManager>();
  manager->_orderBubble = view;
  return manager;
}

struct Bottom {
  RectTransform* container = nullptr;
  RectTransform* desk = nullptr;
  RectTransform* slots = nullptr;
  SlotManager* slotManager = nullptr;
};

Bottom BuildBottom(Transform* root) {
  if (const std::string misfit = kSlotGrid.Misfit(DeskSlotArea(false), DeskSlotArea(true)); !misfit.empty())
    log::Error(fmt::format("FrontCanvas: the slot grid does not fit the desk: {}", misfit));
  Bottom b;
  b.container = MakeRect("Bottom Container", root, {0, 0}, {1, 0}, {0, 0}, {0, kDeskHeight}, {0.5f, 0});
  ui::Image* deskPicture = AddImage(b.container, "UI/Level/desk");
  deskPicture->SetRaycastTarget(false);
  // The episode's own material behind the slots.
  b.container->gameObject()->AddComponent<EpisodeSurfaces>()->_desk = deskPicture;
  // The lip along the desk's front edge.
  b.desk = MakeRect("Desk", root, {0.5f, 0}, {0.5f, 0}, {0, kDeskHeight}, {1200, 22}, {0.5f, 0.5f});
  AddImage(b.desk, nullptr, Color::Hex(0x8a5a3c))->SetRaycastTarget(false);

  b.slots = MakeRect("Slots", b.container, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  b.slots->SetOffsetMin({kSlotInset, kSlotInset});
  b.slots->SetOffsetMax({-kSlotInset, -kSlotInset});
  auto* grid = b.slots->gameObject()->AddComponent<ui::GridLayoutGroup>();
  grid->SetChildAlignment(ui::TextAnchor::MiddleCenter);
  b.slotManager = b.slots->gameObject()->AddComponent<SlotManager>();
  b.slotManager->_grid = kSlotGrid;
  b.slotManager->_slotTemplate = VisualTemplate(kSlotTemplate);
  b.slotManager->gridLayout = grid;
  return b;
}

RectTransform* BuildGlass(Transform* root, render::Camera* camera) {
  RectTransform* holder = MakeRect("Glass", root, {0, 0}, {1, 0}, {0, 0}, {0, kDeskHeight}, {0.5f, 0});
  auto* glass = holder->gameObject()->AddComponent<SlotGlass>();
  glass->_levelCamera = camera;
  RectTransform* inner = MakeRect("Glass Inner", holder, {0, 0}, {1, 0}, {0, 8}, {-20, kDeskHeight - 12}, {0.5f, 0});
  AddImage(inner, "UI/Level/glass")->SetRaycastTarget(false);
  // A layer between the slots' initial and default drawing orders: over the slots until the level
  // starts.
  auto* layer = inner->gameObject()->AddComponent<ui::Canvas>();
  layer->SetOverrideSorting(true);
  layer->SetSortingOrder(kGlassSortingOrder);
  glass->_canvasGroup = inner->gameObject()->AddComponent<ui::CanvasGroup>();
  ui::UiRole::Set(inner->gameObject(), ui::roles::kGlass);

  RectTransform* progressArea = MakeRect("Progress Area", inner, {0.5f, 1}, {0.5f, 1}, {0, -40}, {940, 210}, {0.5f, 1});
  glass->_episodeProgress = BuildEpisodeProgress(progressArea, {940, 210}, false);
  RectTransform* prompt = MakeRect("Tap Prompt", inner, {0.5f, 0}, {0.5f, 0}, {0, 150}, {600, 170});
  AddImage(prompt, "UI/Level/tap_prompt")->SetRaycastTarget(false);
  glass->_tapButton = prompt;
  return inner;
}

DropTarget* BuildDropArea(Transform* root) {
  // Anchored at the bottom-left corner; the pivot at 1/7 of each side centres the 1.4-times area
  // on the bag's rectangle.
  RectTransform* area = MakeRect("Drop Area", root, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {1.0f / 7, 1.0f / 7});
  ui::UiRole::Set(area->gameObject(), ui::roles::kBag);
  return area->gameObject()->AddComponent<DropTarget>();
}

}  // namespace

const SlotGrid& DeskSlotGrid() { return kSlotGrid; }

Vec2 DeskSlotArea(bool narrow) {
  constexpr float kReferenceWidth = 1080;
  // The lowered desk hides that share of the slot area's height.
  const float height = (kDeskHeight - 2 * kSlotInset) * (narrow ? 1 - FrontCanvasLayout::kNarrowLowering : 1);
  return {kReferenceWidth - 2 * kSlotInset, height};
}

FrontCanvas BuildFrontCanvas(render::Camera* camera) {
  RegisterLevelTemplates();
  FrontCanvas front;
  front.canvas = ui::Canvas::CreateCameraPlane("Front Canvas", camera, kFrontPlaneDistance);
  front.canvas->gameObject()->SetTag("FrontCanvas");
  // Off while the truck view shows, back at the next level load; first, so that the canvases inside
  // are back in place before the layout moves them at that load.
  front.canvas->gameObject()->AddComponent<DisableOnTruck>();
  Transform* root = front.canvas->transform();
  // First among the screen's components, so the camera has followed the desk before anything reads
  // the bag's place on the screen when it first runs (the drop area, the floating texts).
  auto* layout = front.canvas->gameObject()->AddComponent<FrontCanvasLayout>();

  Bottom bottom = BuildBottom(root);
  front.slotManager = bottom.slotManager;
  RectTransform* glassInner = BuildGlass(root, camera);
  RectTransform* bubble = nullptr;
  front.orderManager = BuildOrderBubble(root, bubble);
  TopBarParts topBar = BuildTopBar(root);
  front.moneyCounter = topBar.moneyCounter;
  front.dropTarget = BuildDropArea(root);

  layout->_topBarRect = topBar.rect;
  layout->_orderBubbleRect = bubble;
  layout->_minMarginTopBarBuble = kMinMarginTopBarBubble;
  // Placed over the ordering customer's head once the scene knows its customers.
  auto* anchor = front.canvas->gameObject()->AddComponent<BubbleAnchor>();
  anchor->_bubble = bubble;
  if (Transform* tail = bubble->transform()->Find("Tail")) anchor->_tail = RectTransform::Of(tail->gameObject());
  anchor->_topBar = topBar.rect;
  anchor->_marginUnderTopBar = kMinMarginTopBarBubble;
  layout->_bottomContainer = bottom.container;
  layout->_desk = bottom.desk;
  layout->_slots = bottom.slots;
  layout->_glassInner = glassInner;
  layout->_camera = camera;
  return front;
}

void BuildFloatingTexts(Transform* canvasRoot) {
  RectTransform* texts = MakeFill("Money Texts", canvasRoot);
  auto* layer = texts->gameObject()->AddComponent<ui::Canvas>();
  layer->SetOverrideSorting(true);
  layer->SetSortingOrder(kFloatingTextsSortingOrder);
  texts->gameObject()->AddComponent<MoneyTextAnimation>()->_textTemplate = VisualTemplate(kMoneyTextTemplate);
}

}  // namespace scenes::level
