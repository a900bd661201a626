#include "scenes/level/TutorialCanvas.h"

#include "level/tutorial/TutorialManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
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
// The food the finger carries: a little smaller than in its slot, so the hand reads over it.
constexpr Vec2 kHandFoodSize{170, 170};
constexpr float kHandFoodAlpha = 0.92f;
// What to do, in words, over the dimmed window of the room: between the top bar and the bubble.
constexpr const char* kCaptionText = "Drag the food to the bag!";
constexpr float kCaptionTop = 400;
constexpr Vec2 kCaptionSize{1000, 130};
constexpr float kCaptionFontSize = 76;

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
  // Shown only with the hand, where the hand presses.
  circle->gameObject()->GetComponent<ui::Image>()->SetEnabled(false);
  // The caption comes and goes with the dimmer, outside the mask so the opening never cuts it.
  RectTransform* caption = MakeRect("Caption", dimmer, {0.5f, 1}, {0.5f, 1}, {0, -kCaptionTop}, kCaptionSize);
  AddShadowedText(caption, kCaptionText, "LeagueSpartan-Black", kCaptionFontSize, ui::TextAnchor::MiddleCenter);
  for (ui::Text* text : caption->gameObject()->GetComponentsInChildren<ui::Text>(true)) text->SetRaycastTarget(false);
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

  // The hand's rectangle moves with its pivot on the finger tip; the food it carries lies under the
  // picture of the hand, centred on the tip.
  RectTransform* hand = MakeRect("Hand", root, {0, 0}, {0, 0}, {0, 0}, kHandSize, kHandPivot);
  RectTransform* food = MakeRect("Food", hand, kHandPivot, kHandPivot, {0, 0}, kHandFoodSize);
  ui::Image* foodImage = AddImage(food, nullptr, Color{1, 1, 1, kHandFoodAlpha});
  foodImage->SetRaycastTarget(false);
  foodImage->SetPreserveAspect(true);
  food->gameObject()->SetActive(false);
  ui::Image* handImage = AddImage(MakeFill("Hand Picture", hand), nullptr);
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
  manager->_handFood = foodImage;
  return manager;
}

}  // namespace scenes::level
