#include "scenes/GamePopups.h"

#include <fmt/format.h>

#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/ClaimCoin.h"
#include "popups/ComingSoonPopupController.h"
#include "popups/FailPopupController.h"
#include "popups/ImageOutline.h"
#include "popups/MoneyClaimAnimation.h"
#include "popups/NewEpisodePopupController.h"
#include "popups/PopupManager.h"
#include "popups/SuccessPopupController.h"
#include "scenes/MetaPopups.h"
#include "scenes/SceneKit.h"
#include "scenes/level/EpisodeProgressView.h"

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
constexpr Vec2 kLevelEndCardSize{900, 1240};
constexpr Vec2 kSmallCardSize{880, 1000};
constexpr Vec2 kProgressSize{760, 190};
constexpr int kClaimCoins = 6;
constexpr int kDoubledClaimCoins = 12;

// The panel's own rectangle is the card's: scaling the panel scales the card about its centre.
// Built inactive: the manager wakes each panel once its settings are in, and the panel's set-up
// hides it again.
RectTransform* MakePanel(const std::string& name, Transform* parent, Vec2 size) {
  RectTransform* panel = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, size);
  panel->gameObject()->SetActive(false);
  AddImage(panel, "UI/Popups/panel");
  return panel;
}

// The ribbon across the card's top edge with its title; narrower on cards with a close button, which
// sits on the card's corner.
constexpr float kWideRibbon = 820;
constexpr float kNarrowRibbon = 690;

void AddRibbon(RectTransform* card, const char* sprite, const std::string& title, float width = kNarrowRibbon) {
  RectTransform* ribbon = MakeRect("Ribbon", card, {0.5f, 1}, {0.5f, 1}, {0, -10}, {width, 216 * width / kWideRibbon});
  AddImage(ribbon, sprite)->SetRaycastTarget(false);
  RectTransform* label = MakeRect("Title", ribbon, {0, 0}, {1, 1}, {0, 20 * width / kWideRibbon}, {-0.19f * width, -90});
  AddShadowedText(label, title, "LeagueSpartan-Black", 66 * width / kWideRibbon + 4, TextAnchor::MiddleCenter);
}

ButtonBase* AddCloseButton(RectTransform* card) {
  RectTransform* rect = MakeRect("Close Button", card, {1, 1}, {1, 1}, {-34, -34}, {124, 124});
  AddImage(rect, "UI/Popups/close_button");
  auto* button = rect->gameObject()->AddComponent<ButtonBase>();
  button->AnimationObject = rect;
  ui::UiRole::Set(rect->gameObject(), ui::roles::kClose);
  return button;
}

ui::Text* AddBody(RectTransform* card, const std::string& text, Vec2 position, Vec2 size, float fontSize) {
  RectTransform* rect = MakeRect("Body", card, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto* body = AddText(rect, text, "Lato-Bold", fontSize, Color::Hex(kOutline), TextAnchor::MiddleCenter);
  body->SetWrap(true);
  return body;
}

EpisodeProgress* AddProgress(RectTransform* card, Vec2 position, bool inSuccessPopup) {
  RectTransform* holder = MakeRect("Episode Progress", card, {0.5f, 0.5f}, {0.5f, 0.5f}, position, kProgressSize);
  return level::BuildEpisodeProgress(holder, kProgressSize, inSuccessPopup);
}

// --- success -------------------------------------------------------------------------------------

void BuildStars(RectTransform* card) {
  RectTransform* stars = MakeRect("Stars", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 330}, {780, 300});
  const struct {
    float x, y, size;
  } places[3] = {{-240, -20, 210}, {0, 30, 250}, {240, -20, 210}};
  for (int i = 0; i < 3; ++i) {
    RectTransform* star = MakeRect(fmt::format("Star{}", i + 1), stars, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {places[i].x, places[i].y}, {places[i].size, places[i].size});
    AddImage(star, "UI/Popups/star_big_off")->SetRaycastTarget(false);
    RectTransform* on = MakeFill("On", star);
    AddImage(on, "UI/Popups/star_big_on")->SetRaycastTarget(false);
    ui::UiRole::Set(on->gameObject(), ui::roles::kStar);
    on->SetLocalScale({0, 0, 1});
  }
}

// The amount earned in its box, and the gifted food beside it when there is one.
void BuildMoneyRow(RectTransform* card, SuccessPopupController::Parts& parts) {
  RectTransform* row = MakeRect("Money Row", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 95}, {820, 200});
  auto* layout = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  layout->SetChildAlignment(TextAnchor::MiddleCenter);
  layout->SetSpacing(30);

  RectTransform* box = MakeRect("Money Box", row, {0, 1}, {0, 1}, {0, 0}, {440, 140});
  AddImage(box, "UI/Popups/money_box")->SetRaycastTarget(false);
  RectTransform* coin = MakeRect("Coin", box, {0, 0.5f}, {0, 0.5f}, {70, 0}, {104, 104});
  AddImage(coin, "UI/Common/coin")->SetRaycastTarget(false);
  RectTransform* amount = MakeRect("Amount", box, {0, 0}, {1, 1}, {50, 4}, {-140, -10});
  parts.moneyText = AddText(amount, "0", "LeagueSpartan-Black", 96, Color::Hex(kCream), TextAnchor::MiddleCenter);
  ui::UiRole::Set(amount->gameObject(), ui::roles::kMoney, ui::roles::kEarned);

  RectTransform* gift = MakeRect("New Food", row, {0, 1}, {0, 1}, {0, 0}, {200, 200});
  AddImage(gift, "UI/Popups/gift_area")->SetRaycastTarget(false);
  RectTransform* food = MakeFill("Food", gift, 26);
  parts.newFoodImage = AddImage(food, nullptr);
  parts.newFoodImage->SetPreserveAspect(true);
  parts.newFoodImage->SetRaycastTarget(false);
  RectTransform* badge = MakeRect("Label", gift, {0.5f, 0}, {0.5f, 0}, {0, 6}, {220, 56});
  AddShadowedText(badge, "NEW FOOD", "LeagueSpartan-Black", 42, TextAnchor::MiddleCenter);
  parts.newContainer = gift->gameObject();
  ui::UiRole::Set(gift->gameObject(), ui::roles::kNewFood);
}

// Claim: the doubled form (video icon, "CLAIM" and the doubled amount) or the plain one.
void BuildClaim(RectTransform* card, SuccessPopupController::Parts& parts) {
  RectTransform* rect = MakeRect("Claim Button", card, {0.5f, 0}, {0.5f, 0}, {0, 150}, {600, 170});
  AddImage(rect, "UI/Popups/button_primary");
  auto* claim = rect->gameObject()->AddComponent<ButtonBase>();
  claim->AnimationObject = rect;
  parts.claimButton = claim;
  ui::UiRole::Set(rect->gameObject(), ui::roles::kClaimDoubled);  // the controller says which, per level

  RectTransform* doubled = MakeRect("Claim x2", rect, {0, 0}, {1, 1}, {0, 8}, {-40, -30});
  RectTransform* icon = MakeRect("Video", doubled, {0, 0.5f}, {0, 0.5f}, {70, 0}, {96, 96});
  AddImage(icon, "UI/Popups/icon_ad")->SetRaycastTarget(false);
  RectTransform* label = MakeRect("Label", doubled, {0, 0}, {0.62f, 1}, {70, 0}, {-70, 0});
  AddShadowedText(label, "CLAIM", "LeagueSpartan-Black", 64, TextAnchor::MiddleCenter);
  RectTransform* coin = MakeRect("Coin", doubled, {0.62f, 0.5f}, {0.62f, 0.5f}, {40, 0}, {70, 70});
  AddImage(coin, "UI/Common/coin")->SetRaycastTarget(false);
  RectTransform* amount = MakeRect("Amount", doubled, {0.62f, 0}, {1, 1}, {40, 0}, {-80, 0});
  parts.claimx2MoneyText = AddText(amount, "0", "LeagueSpartan-Black", 70, Color::White(), TextAnchor::MiddleCenter);
  parts.claimx2Text = doubled->gameObject();

  RectTransform* plain = MakeRect("Claim", rect, {0, 0}, {1, 1}, {0, 8}, {-40, -30});
  AddShadowedText(plain, "CLAIM", "LeagueSpartan-Black", 72, TextAnchor::MiddleCenter);
  parts.claimText = plain->gameObject();
}

PopupBase* BuildSuccess(Transform* manager) {
  RectTransform* panel = MakePanel("Success Popup", manager, kLevelEndCardSize);
  AddRibbon(panel, "UI/Popups/ribbon", "LEVEL COMPLETE!", kWideRibbon);
  BuildStars(panel);
  SuccessPopupController::Parts parts;
  BuildMoneyRow(panel, parts);
  AddProgress(panel, {0, -175}, true);
  BuildClaim(panel, parts);

  // Below the card: appears after a while, for a player who wants no video.
  RectTransform* skip = MakeRect("Skip Button", panel, {0.5f, 0}, {0.5f, 0}, {0, -90}, {320, 100});
  AddImage(skip, "UI/Popups/button_skip");
  AddShadowedText(MakeRect("Label", skip, {0, 0}, {1, 1}, {0, 4}, {-20, -10}), "No, thanks", "LeagueSpartan-Bold",
                  48, TextAnchor::MiddleCenter);
  auto* skipButton = skip->gameObject()->AddComponent<ButtonBase>();
  skipButton->AnimationObject = skip;
  ui::UiRole::Set(skip->gameObject(), ui::roles::kSkip);
  parts.skipButton = skipButton;

  panel->gameObject()->AddComponent<anim::Animator>(anim::LoadController("Animations/Popups/SuccessEntrance"));
  auto* controller = panel->gameObject()->AddComponent<SuccessPopupController>();
  controller->SetParts(parts);
  return controller;
}

// --- failure, new episode, coming soon -----------------------------------------------------------

PopupBase* BuildFail(Transform* manager) {
  RectTransform* panel = MakePanel("Fail Popup", manager, kSmallCardSize);
  AddRibbon(panel, "UI/Popups/ribbon_fail", "LEVEL FAILED");
  RectTransform* art = MakeRect("Art", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 190}, {340, 284});
  AddImage(art, "UI/Popups/fail_art")->SetRaycastTarget(false);
  AddProgress(panel, {0, -80}, false);
  auto* tryButton = MakeButton("Try Again Button", panel, "UI/Popups/button_secondary", "TRY AGAIN", {0.5f, 0},
                               {0, 140}, {560, 170});
  ui::UiRole::Set(tryButton->gameObject(), ui::roles::kRetry);
  auto* controller = panel->gameObject()->AddComponent<FailPopupController>();
  controller->SetTryButton(tryButton);
  controller->SetCloseButton(AddCloseButton(panel));
  return controller;
}

PopupBase* BuildNewEpisode(Transform* manager) {
  RectTransform* panel = MakePanel("New Episode Popup", manager, kSmallCardSize);
  AddRibbon(panel, "UI/Popups/ribbon", "NEW EPISODE!");
  RectTransform* art = MakeRect("Art", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {600, 415});
  AddImage(art, "UI/Popups/new_episode_art")->SetRaycastTarget(false);

  NewEpisodePopupController::Parts parts;
  // The icon: a dark copy behind for depth, then the icon's shape as a mask holding the icon with a
  // cream rim inside its outline.
  RectTransform* back = MakeRect("Icon Back", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {300, 300});
  parts.episodeIconBack = AddImage(back, "Episodes/default_icon", Color::Hex(kOutline));
  parts.episodeIconBack->SetPreserveAspect(true);
  parts.episodeIconBack->SetRaycastTarget(false);
  RectTransform* maskRect = MakeRect("Icon Mask", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 92}, {300, 300});
  parts.episodeIconMask = AddImage(maskRect, "Episodes/default_icon");
  parts.episodeIconMask->SetPreserveAspect(true);
  parts.episodeIconMask->SetRaycastTarget(false);
  auto* outline = maskRect->gameObject()->AddComponent<ImageOutline>();
  outline->SetColor(Color::Hex(kCream));
  outline->SetWidth(10);
  RectTransform* icon = MakeFill("Icon", maskRect, 14);
  parts.episodeIcon = AddImage(icon, "Episodes/default_icon");
  parts.episodeIcon->SetPreserveAspect(true);
  parts.episodeIcon->SetRaycastTarget(false);

  RectTransform* name = MakeRect("Episode Name", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {760, 110});
  parts.episodeName = AddText(name, "", "LeagueSpartan-Black", 86, Color::Hex(kOutline), TextAnchor::MiddleCenter);
  parts.playButton = MakeButton("Play Button", panel, "UI/Popups/button_primary", "PLAY", {0.5f, 0}, {0, 140},
                                {560, 170});
  ui::UiRole::Set(parts.playButton->gameObject(), ui::roles::kNext);
  auto* controller = panel->gameObject()->AddComponent<NewEpisodePopupController>();
  controller->SetParts(parts);
  controller->SetCloseButton(AddCloseButton(panel));
  return controller;
}

PopupBase* BuildComingSoon(Transform* manager) {
  RectTransform* panel = MakePanel("Coming Soon Popup", manager, kSmallCardSize);
  AddRibbon(panel, "UI/Popups/ribbon", "COMING SOON");
  RectTransform* art = MakeRect("Art", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {520, 396});
  AddImage(art, "UI/Popups/coming_soon_art")->SetRaycastTarget(false);
  AddBody(panel, "You have played every episode.\nNew ones are on their way!", {0, -210}, {760, 200}, 50);
  auto* controller = panel->gameObject()->AddComponent<ComingSoonPopupController>();
  controller->SetCloseButton(AddCloseButton(panel));
  return controller;
}

// --- money claim animation -------------------------------------------------------------------------

void BuildMoneyClaim(Transform* manager, Transform* from, RectTransform* moneyCounter) {
  RectTransform* root = MakeFill("Money Claim Animation", manager);
  RectTransform* coins = MakeFill("Coins", root);
  // Without a counter the coins fly to the top of the screen.
  Transform* to = moneyCounter;
  if (!to) to = MakeRect("Counter Point", root, {0.5f, 1}, {0.5f, 1}, {0, -120}, {10, 10});
  for (int i = 0; i < kDoubledClaimCoins; ++i) {
    RectTransform* coin = MakeRect(fmt::format("Coin{}", i + 1), coins, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {92, 92});
    AddImage(coin, "UI/Common/coin", Color{1, 1, 1, 0})->SetRaycastTarget(false);
    auto* flight = coin->gameObject()->AddComponent<ClaimCoin>();
    flight->from = from;
    flight->to = to;
    // Spread around the amount, alternating sides, and bowing both ways.
    const float side = (i % 2 == 0) ? -1.0f : 1.0f;
    flight->startOffset = {side * (30.0f + 25.0f * static_cast<float>(i % 5)), 20.0f * static_cast<float>((i % 3) - 1)};
    flight->arcHeight = side * (90.0f + 20.0f * static_cast<float>(i % 4));
  }
  root->gameObject()->AddComponent<anim::Animator>(anim::LoadController("Animations/Popups/MoneyClaim"));
  root->gameObject()->AddComponent<MoneyClaimAnimation>();
  // Inactive until the first claim.
  root->gameObject()->SetActive(false);
}

// The Game scene's popups, one row each, in drawing order (later rows over earlier ones).
constexpr PopupRegistration kGamePopups[] = {
    {PopupType::Success, BuildSuccess},
    {PopupType::Fail, BuildFail},
    {PopupType::NewEpisode, BuildNewEpisode},
    {PopupType::ComingSoon, BuildComingSoon},
    {PopupType::Settings, BuildSettingsPopup},
    {PopupType::Rate, BuildRatePopup},
    {PopupType::Update, BuildUpdatePopup},
    {PopupType::Notification, BuildNotificationPopup},
    {PopupType::Episodes, BuildEpisodesPopup},
};

}  // namespace

std::span<const PopupRegistration> GamePopupRegistry() { return kGamePopups; }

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
  dimmer->SetColor(Color{dimmer->color().r, dimmer->color().g, dimmer->color().b, kDimmerAlpha});
  ui::UiRole::Set(dimmerRect->gameObject(), ui::roles::kDimmer);
  dimmerRect->gameObject()->SetActive(false);

  for (const PopupRegistration& entry : GamePopupRegistry()) {
    PopupBase* panel = entry.build(layer);
    if (!panel) continue;
    if (panel->type() != entry.type)
      log::Error(fmt::format("popups: the builder registered for {} made a {} panel", PopupTypeName(entry.type),
                             PopupTypeName(panel->type())));
    ui::UiRole::Set(panel->gameObject(), ui::roles::kPopup, std::string(PopupTypeName(panel->type())));
  }
  Transform* amount = layer->Find("Success Popup/Money Row/Money Box");
  BuildMoneyClaim(layer, amount, moneyCounter);

  auto* manager = layer->gameObject()->AddComponent<PopupManager>();
  manager->SetDimmer(dimmer);
  return manager;
}

}  // namespace scenes
