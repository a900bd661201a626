#include "scenes/truck/TruckView.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "scenes/kit/SceneKit.h"
#include "shared/MoneyDisplay.h"
#include "truck/BackLights.h"
#include "truck/FoodPlatform.h"
#include "truck/OfferManager.h"
#include "truck/OfferSlot.h"
#include "truck/TruckSceneController.h"
#include "truck/TruckWindow.h"
#include "truck/UnlockedPopup.h"

namespace scenes::truck {
namespace {

using namespace platform;
using namespace scenes::kit;
using platform::ui::RectTransform;

// The same dimmer as the level's popups: the truck stays in sight behind the panel.
constexpr std::uint32_t kPanelBackground = 0x24150e;
// Handed to UnlockedPopup, not to the picture, which starts at alpha 0.
constexpr float kPanelBackgroundAlpha = 0.72f;
constexpr std::uint32_t kPriceBrown = 0x5a3b2e;
// Three cards and two gaps take 3 * 300 + 2 * 40 = 980 units, just inside the 1000-unit stand, so
// wider cards or gaps need a wider stand too.
constexpr float kCardWidth = 300, kCardHeight = 420, kCardSpacing = 40;

// Pictures ignore taps unless asked, so decoration laid over a card does not take the hit meant
// for the card's button.
ui::Image* Picture(RectTransform* rect, const char* sprite, bool takesHits = false) {
  ui::Image* image = AddImage(rect, sprite);
  image->SetRaycastTarget(takesHits);
  return image;
}

GameObject* BuildTruck(Transform* parent) {
  // High on the street, driving in from the left (its cab points right). The clips move the truck
  // and its body about their centres, so both pivots sit there.
  RectTransform* truck = MakeRect("Truck", parent, {0.5f, 1}, {0.5f, 1}, {0, -230 - 669 / 2.0f}, {880, 669});
  RectTransform* body = MakeRect("Body", truck, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Picture(body, "UI/Truck/truck")->SetPreserveAspect(true);
  // The cook's shelf in the hatch (the picture is 1000 x 760; the shelf's top at y 384, four places
  // 100 apart from x 230), filled with the episode's foods when the truck comes.
  auto* window = truck->gameObject()->AddComponent<TruckWindow>();
  const float scale = 880.0f / 1000.0f;
  for (int i = 0; i < 4; ++i) {
    const float x = (230.0f + 100.0f * static_cast<float>(i) - 500.0f) * scale;
    const float bottom = (760.0f / 2 - 384.0f) * scale;
    RectTransform* place = MakeRect("Shelf " + std::to_string(i), body, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, bottom},
                                    {118 * scale, 118 * scale}, {0.5f, 0});
    ui::Image* picture = Picture(place, nullptr);
    picture->SetPreserveAspect(true);
    window->_places.emplace_back(picture);
    place->gameObject()->SetActive(false);
  }
  truck->gameObject()->AddComponent<anim::Animator>(anim::LoadController(kTruckController));
  return truck->gameObject();
}

OfferSlot* BuildCard(Transform* parent, int index, bool rewarded) {
  const float x = (static_cast<float>(index) - 1) * (kCardWidth + kCardSpacing);
  RectTransform* card = MakeRect("Card " + std::to_string(index), parent, {0.5f, 0}, {0.5f, 0}, {x, 300},
                                 {kCardWidth, kCardHeight}, {0.5f, 0});
  Picture(card, "UI/Truck/offer_card", true);
  auto* button = card->gameObject()->AddComponent<ButtonBase>();
  button->AnimationObject = card;
  auto* slot = card->gameObject()->AddComponent<OfferSlot>();
  slot->_button = button;

  RectTransform* area = MakeRect("Food Area", card, {0.5f, 1}, {0.5f, 1}, {0, -30}, {206, 206}, {0.5f, 1});
  Picture(area, "UI/Truck/food_area");
  slot->_foodContainer = MakeRect("Food", area, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
  RectTransform* name = MakeRect("Food Name", card, {0.5f, 0}, {0.5f, 0}, {0, 136}, {kCardWidth - 36, 48}, {0.5f, 0});
  slot->_foodName = AddText(name, "", "LeagueSpartan-Black", 34, Color::Hex(kPriceBrown), ui::TextAnchor::MiddleCenter);
  slot->_foodName->SetBestFit(true, 20, 34);

  // Every card can show either: the last one holds the video's food unless the configuration makes
  // every offer paid, so each card has both, and the offer it shows picks one.
  RectTransform* badge = MakeRect("Rewarded Badge", card, {0.5f, 0}, {0.5f, 0}, {0, 40}, {228, 88}, {0.5f, 0});
  Picture(badge, "UI/Truck/rewarded_badge");
  RectTransform* icon = MakeRect("Ad Icon", badge, {0, 0.5f}, {0, 0.5f}, {52, 0}, {70, 70});
  Picture(icon, "UI/Popups/icon_ad")->SetPreserveAspect(true);
  RectTransform* label = MakeRect("Label", badge, {0, 0}, {1, 1}, {40, 2}, {-90, 0});
  AddText(label, "FREE", "LeagueSpartan-Black", 46, Color::Hex(kCream), ui::TextAnchor::MiddleCenter);
  slot->_rewardedBadge = badge->gameObject();
  badge->gameObject()->SetActive(rewarded);

  RectTransform* tag = MakeRect("Price Tag", card, {0.5f, 0}, {0.5f, 0}, {0, 40}, {228, 88}, {0.5f, 0});
  Picture(tag, "UI/Truck/price_tag");
  slot->_priceBg = tag->gameObject();
  RectTransform* coin = MakeRect("Coin", tag, {0, 0.5f}, {0, 0.5f}, {46, 0}, {64, 64});
  Picture(coin, "UI/Common/coin")->SetPreserveAspect(true);
  RectTransform* price = MakeRect("Price", tag, {0, 0}, {1, 1}, {36, 2}, {-80, 0});
  slot->_moneyText =
      AddText(price, "0", "LeagueSpartan-Black", 50, Color::Hex(kPriceBrown), ui::TextAnchor::MiddleCenter);
  tag->gameObject()->SetActive(!rewarded);
  RectTransform* tick = MakeRect("Tick", card, {1, 1}, {1, 1}, {-10, -10}, {96, 96}, {1, 1});
  Picture(tick, "UI/Truck/tick");
  slot->_tick = tick->gameObject();
  tick->gameObject()->SetActive(false);
  return slot;
}

RectTransform* BuildMoneyCounter(Transform* root) {
  RectTransform* money = MakeRect("Money Counter", root, {1, 1}, {1, 1}, {-36, -40}, {320, 100}, {1, 1});
  Picture(money, "UI/Level/money_counter");
  RectTransform* coin = MakeRect("Coin", money, {0, 0.5f}, {0, 0.5f}, {46, 0}, {104, 104});
  Picture(coin, "UI/Common/coin")->SetPreserveAspect(true);
  // 320 - 120 = 200 units wide and shifted 50 right, so the amount spans 110 to 310 and clears the
  // coin, which ends at 98.
  RectTransform* amount = MakeRect("Amount", money, {0, 0}, {1, 1}, {50, 2}, {-120, -10});
  auto* display = money->gameObject()->AddComponent<MoneyDisplay>();
  display->text = AddText(amount, "0", "LeagueSpartan-Black", 60, Color::Hex(kCream), ui::TextAnchor::MiddleCenter);
  ui::UiRole::Set(amount->gameObject(), ui::roles::kMoney, ui::roles::kWallet);
  return money;
}

// The panel fills the view and starts inactive and clear. The pieces UnlockedPopup works with are
// assigned here, so a new field there needs its object made here as well.
UnlockedPopup* BuildUnlockedPanel(Transform* root) {
  RectTransform* panel = MakeFill("Unlocked Panel", root);
  ui::Image* background = AddImage(panel, nullptr, Color::Hex(kPanelBackground));
  background->SetAlpha(0);
  background->SetRaycastTarget(true);  // the view behind takes no tap while the panel is up
  auto* popup = panel->gameObject()->AddComponent<UnlockedPopup>();
  popup->backgroundAlpha = kPanelBackgroundAlpha;
  ui::UiRole::Set(panel->gameObject(), ui::roles::kUnlocked);

  RectTransform* area = MakeRect("Food Area", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {880, 900});
  Picture(area, "UI/Truck/unlocked_panel");
  popup->_foodArea = area;
  RectTransform* title = MakeRect("Title", area, {0.5f, 1}, {0.5f, 1}, {0, -40}, {760, 110}, {0.5f, 1});
  AddShadowedText(title, "NEW FOOD!", "LeagueSpartan-Black", 84, ui::TextAnchor::MiddleCenter);

  // Made before the food image, so the rays stay behind the food.
  RectTransform* rays = MakeRect("Light Rays", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {720, 720});
  Picture(rays, "Truck/light_rays");
  auto* lights = rays->gameObject()->AddComponent<BackLights>();
  lights->_alpha = 0.55f;
  lights->_loopDuration = 4;

  RectTransform* food = MakeRect("Food Image", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 300});
  ui::Image* foodImage = Picture(food, nullptr);
  foodImage->SetPreserveAspect(true);
  popup->_foodImage = foodImage;

  RectTransform* name = MakeRect("Food Name", area, {0.5f, 0}, {0.5f, 0}, {0, 270}, {760, 140}, {0.5f, 0});
  popup->_foodName = AddText(name, "", "LeagueSpartan-Black", 64, Color::Hex(kPriceBrown), ui::TextAnchor::MiddleCenter);
  popup->_claimButton =
      MakeButton("Claim Button", area, "UI/Popups/button_primary", "CLAIM", {0.5f, 0}, {0, 110}, {440, 150});
  ui::UiRole::Set(popup->_claimButton->gameObject(), ui::roles::kClaim);
  panel->gameObject()->SetActive(false);
  return popup;
}

}  // namespace

// BuildTruckView calls this itself, so an earlier call is optional; the flag makes the second one
// return at once.
void RegisterTruckTemplates() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  FoodPlatform::RegisterAnimationEvents();
  Prefabs::Register(OfferManager::kTruckTemplate, BuildTruck);
}

OfferManager* BuildTruckView(Transform* parent) {
  RegisterTruckTemplates();
  ui::Canvas* canvas = MakeOverlayCanvas("Truck View", kTruckSortingOrder, true, parent);
  Transform* root = canvas->transform();
  // The sky and the street are the root's own picture, so the truck (cloned first among the
  // children) stands in front of them; the kerb meets the truck's wheels.
  AddImage(RectTransform::Of(canvas->gameObject()), "Truck/street")->SetRaycastTarget(true);

  auto* controller = canvas->gameObject()->AddComponent<TruckSceneController>();
  ui::UiRole::Set(canvas->gameObject(), ui::roles::kTruck);
  controller->_moneyDisplayRect = BuildMoneyCounter(root);

  // Over the whole view, raised by the layout above the bottom's unsafe band; the platform's clip
  // moves the platform about the holder's centre.
  RectTransform* holder = MakeFill("Food Platform Holder", root);
  controller->_foodPlatformParent = holder;
  RectTransform* platformRect = MakeRect("Food Platform", holder, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  platformRect->gameObject()->AddComponent<FoodPlatform>();
  controller->_foodPlatform = platformRect->gameObject();
  controller->_animController = anim::LoadController(kPlatformController);
  RectTransform* stand = MakeRect("Stand", platformRect, {0.5f, 0}, {0.5f, 0}, {0, 260}, {1000, 200}, {0.5f, 0.5f});
  Picture(stand, "UI/Truck/platform");
  for (int i = 0; i < 3; ++i) controller->_offerSlots.emplace_back(BuildCard(platformRect, i, i == 2));

  controller->_noThanksButton = MakeButton("No Thanks Button", holder, "UI/Truck/button_no_thanks",
                                           TruckSceneController::kNoThanksText,
                                           {0.5f, 0}, {0, 80}, {420, 120});
  ui::UiRole::Set(controller->_noThanksButton->gameObject(), ui::roles::kNoThanks);
  controller->_unlockedPopup = BuildUnlockedPanel(root);

  // Outside the view, so it hears the level loads while the view is hidden.
  auto* offerManager = GameObject::Create("Offer Manager", parent)->AddComponent<OfferManager>();
  offerManager->_root = root;
  offerManager->_truckSceneController = controller;
  canvas->gameObject()->SetActive(false);
  return offerManager;
}

}  // namespace scenes::truck
