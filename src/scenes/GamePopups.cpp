/*
 * Builds the popup layer of the Game scene from back to front: a canvas with its own sorting, the
 * dimmer, the panels from the registry, then the coins of the money claim. The coins start from a
 * box inside the success panel, so they can be built only after the registry loop. The manager
 * goes on the layer last and is returned for the caller to bind.
 */
#include "scenes/GamePopups.h"

#include <fmt/format.h>

#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRoles.h"
#include "popups/ClaimCoin.h"
#include "popups/MoneyClaimAnimation.h"
#include "popups/PopupManager.h"
#include "popups/PopupBase.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

// Above the level screen and the dragged slots.
constexpr int kPopupSortingOrder = 100;
constexpr std::uint32_t kDimmerColour = 0x24150e;
constexpr float kDimmerAlpha = 0.72f;
constexpr int kDoubledClaimCoins = 12;

// --- money claim animation -------------------------------------------------------------------------

void BuildMoneyClaim(Transform* manager, Transform* from, RectTransform* moneyCounter) {
  RectTransform* root = MakeFill("Money Claim Animation", manager);
  RectTransform* coins = MakeFill("Coins", root);
  // Without a counter the coins fly to the top of the screen.
  Transform* to = moneyCounter;
  // This point hangs 120 below the middle of the top edge.
  if (!to) to = MakeRect("Counter Point", root, {0.5f, 1}, {0.5f, 1}, {0, -120}, {10, 10});
  for (int i = 0; i < kDoubledClaimCoins; ++i) {
    RectTransform* coin = MakeRect(fmt::format("Coin{}", i + 1), coins, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {92, 92});
    // Fully transparent and untouchable at first, so idle coins neither show nor block the buttons
    // beneath them.
    AddImage(coin, "UI/Common/coin", Color{1, 1, 1, 0})->SetRaycastTarget(false);
    auto* flight = coin->gameObject()->AddComponent<ClaimCoin>();
    flight->from = from;
    flight->to = to;
    // Spread around the amount, alternating sides, and bowing both ways.
    const float side = (i % 2 == 0) ? -1.0f : 1.0f;
    // Index 0 gives (-30, -20); index 4 gives side -1, 30 + 25 * 4 = 130 and height 0, so (-130,
    // 0).
    flight->startOffset = {side * (30.0f + 25.0f * static_cast<float>(i % 5)), 20.0f * static_cast<float>((i % 3) - 1)};
    // Even coins bow by -90 or -130 and odd ones by 110 or 150.
    flight->arcHeight = side * (90.0f + 20.0f * static_cast<float>(i % 4));
  }
  root->gameObject()->AddComponent<anim::Animator>(anim::LoadController("Animations/Popups/MoneyClaim"));
  root->gameObject()->AddComponent<MoneyClaimAnimation>();
  // Inactive until the first claim.
  root->gameObject()->SetActive(false);
}

}  // namespace

PopupManager* BuildGamePopups(Transform* frontCanvasRoot, RectTransform* moneyCounter) {
  ClaimCoin::RegisterAnimatableProperties();
  RectTransform* layer = MakeFill("Popups", frontCanvasRoot);
  auto* canvas = layer->gameObject()->AddComponent<ui::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kPopupSortingOrder);

  RectTransform* dimmerRect = MakeFill("Dimmer", layer);
  // Stretched a little past the canvas so no edge shows while panels overshoot.
  dimmerRect->SetSizeDelta({400, 400});
  ui::Image* dimmer = AddImage(dimmerRect, nullptr, Color::Hex(kDimmerColour));
  // Keeps the three colour channels and replaces only the alpha.
  dimmer->SetColor(Color{dimmer->color().r, dimmer->color().g, dimmer->color().b, kDimmerAlpha});
  ui::UiRole::Set(dimmerRect->gameObject(), ui::roles::kDimmer);
  // Starts off, so the level is not darkened before a popup shows.
  dimmerRect->gameObject()->SetActive(false);

  for (const popups::PopupRegistration& entry : popups::Registry()) {
    PopupBase* panel = entry.build(layer);
    // A builder may return null; its entry is then left out.
    if (!panel) continue;
    // A mismatch is reported but the panel stays, and the name set below comes from its own type,
    // not the entry's.
    if (panel->type() != entry.type)
      log::Error(fmt::format("popups: the builder registered for {} made a {} panel", PopupTypeName(entry.type),
                             PopupTypeName(panel->type())));
    ui::UiRole::Set(panel->gameObject(), entry.role, std::string(PopupTypeName(panel->type())));
  }
  // Looked up by path, so renaming any of these objects in the success popup's builder would lose
  // the coins' starting point.
  Transform* amount = layer->Find("Success Popup/Money Row/Money Box");
  BuildMoneyClaim(layer, amount, moneyCounter);

  auto* manager = layer->gameObject()->AddComponent<PopupManager>();
  manager->SetDimmer(dimmer);
  return manager;
}

}  // namespace scenes
