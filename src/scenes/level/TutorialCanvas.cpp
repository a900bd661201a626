#include "scenes/level/TutorialCanvas.h"

#include "level/tutorial/TutorialManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiRoles.h"
#include "scenes/kit/SceneKit.h"

namespace scenes::level {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;

constexpr std::uint32_t kDimmerColour = 0x24150e;
constexpr float kDimmerAlpha = 0.75f;
// The opening, a disc with a soft rim, wide enough for a slot and the bag.
constexpr float kOpeningSize = 420;
// The dark overlay travels with the opening, so it spans any screen from wherever the opening is.
constexpr float kOverlaySize = 8000;
// The hand picture's finger tip, which presses the slot: at (85, 26) of its 220 x 260 pixels.
constexpr Vec2 kHandSize{220, 260};
constexpr Vec2 kHandPivot{85.0f / 220.0f, 1.0f - 26.0f / 260.0f};

}  // namespace

TutorialManager* BuildTutorialCanvas(Transform* frontCanvasRoot) {
  RectTransform* root = MakeFill("Tutorial Canvas", frontCanvasRoot);
  auto* canvas = root->gameObject()->AddComponent<ui::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kTutorialSortingOrder);

  // The dimmer: an inverted picture mask cuts the round opening out of the dark overlay under it.
  RectTransform* dimmer = MakeFill("Dimmer", root);
  auto* dimmerGroup = dimmer->gameObject()->AddComponent<ui::CanvasGroup>();
  dimmerGroup->SetBlocksRaycasts(false);
  RectTransform* circle = MakeRect("Mask Circle", dimmer, {0, 0}, {0, 0}, {0, 0}, {kOpeningSize, kOpeningSize});
  AddImage(circle, nullptr)->SetRaycastTarget(false);
  auto* mask = circle->gameObject()->AddComponent<ui::Mask>();
  mask->SetInverted(true);
  mask->SetShowMaskGraphic(false);
  RectTransform* overlay = MakeRect("Overlay", circle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kOverlaySize, kOverlaySize});
  ui::Image* shade = AddImage(overlay, nullptr, Color::Hex(kDimmerColour));
  shade->SetColor(Color{shade->color().r, shade->color().g, shade->color().b, kDimmerAlpha});
  shade->SetRaycastTarget(false);
  dimmer->gameObject()->SetActive(false);

  // Guide sticks: part of the canvas's art, not moved by the lesson.
  RectTransform* stick1 = MakeRect("Stick 1", root, {0, 0}, {0, 0}, {0, 0}, {40, 240});
  ui::Image* stickImage1 = AddImage(stick1, nullptr);
  stickImage1->SetRaycastTarget(false);
  stick1->gameObject()->SetActive(false);
  RectTransform* stick2 = MakeRect("Stick 2", root, {0, 0}, {0, 0}, {0, 0}, {40, 240});
  ui::Image* stickImage2 = AddImage(stick2, nullptr);
  stickImage2->SetRaycastTarget(false);
  stick2->gameObject()->SetActive(false);

  // Its pivot a little right of centre keeps it on the screen at the bubble's corner.
  RectTransform* clock = MakeRect("Tutorial Clock", root, {1, 1}, {1, 1}, {0, 0}, {120, 120}, {0.75f, 0.5f});
  ui::Image* clockImage = AddImage(clock, nullptr);
  clockImage->SetRaycastTarget(false);
  clock->gameObject()->SetActive(false);

  RectTransform* hand = MakeRect("Hand", root, {0, 0}, {0, 0}, {0, 0}, kHandSize, kHandPivot);
  ui::Image* handImage = AddImage(hand, nullptr);
  handImage->SetRaycastTarget(false);
  hand->gameObject()->SetActive(false);
  ui::UiRole::Set(hand->gameObject(), ui::roles::kTutorialHand);

  // The input catcher: a clear picture over the whole screen on a layer of its own.
  RectTransform* catcher = MakeFill("Input Catcher", root);
  auto* catcherCanvas = catcher->gameObject()->AddComponent<ui::Canvas>();
  catcherCanvas->SetOverrideSorting(true);
  catcherCanvas->SetSortingOrder(kTutorialCatcherSortingOrder);
  AddImage(catcher, nullptr, Color{0, 0, 0, 0});
  catcher->gameObject()->AddComponent<ui::GraphicRaycaster>()->SetEnabled(false);
  catcher->gameObject()->SetActive(false);
  ui::UiRole::Set(catcher->gameObject(), ui::roles::kTutorialHold);

  auto* manager = root->gameObject()->AddComponent<TutorialManager>();
  manager->_handImage = handImage;
  manager->_handPosition = hand;
  manager->_dimmer = dimmerGroup;
  manager->_dimmerMaskCircle = circle;
  manager->_tutorialClock = clockImage;
  manager->_tutorialStick1 = stickImage1;
  manager->_tutorialStick2 = stickImage2;
  return manager;
}

}  // namespace scenes::level
