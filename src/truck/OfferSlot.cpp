/*
 * Fills one price card from an offer, passes its button's taps on with that offer, and keeps the
 * card's look in step with whether it is affordable and claimed. The card holds its own copy of
 * the offer, so later changes to the caller's list do not reach it until SetOfferItem runs again.
 * Taps go out through OnClick only, and having no subscribers there is what makes a card stop
 * taking them.
 */
#include "truck/OfferSlot.h"

#include <algorithm>

#include "data/FoodItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "truck/UnlockedPopup.h"

namespace {
// The food's offer visual; a plain picture when the catalogue's template is missing.
platform::GameObject* PlaceVisual(const FoodItem& food, platform::Transform* container) {
  platform::GameObject* visual = food.offerPrefab().Instantiate(container);
  if (!visual) {
    visual = platform::GameObject::CreateWith<platform::ui::RectTransform>("FoodImage", container);
    auto* rect = platform::ui::RectTransform::Of(visual);
    // Anchors on opposite corners with a zero size delta stretch the picture over the whole
    // container.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    visual->AddComponent<platform::ui::Image>()->SetPreserveAspect(true);
  }
  visual->SetName("FoodImage");
  if (auto* image = visual->GetComponentInChildren<platform::ui::Image>(true)) {
    image->SetSprite(food.image().Get());
    // The picture must not catch the taps meant for the card's button.
    image->SetRaycastTarget(false);
  }
  return visual;
}
}  // namespace

void OfferSlot::Start() {
  // The flag is set only once a button is found, so a repeated call cannot add a second handler
  // and report one tap twice.
  if (_subscribed) return;
  if (auto* button = _button.get()) {
    _subscribed = true;
    button->OnClickEvent.Add(this, [this] {
      if (_offerItem) OnClick.Invoke(*_offerItem);
    });
  }
}

std::string OfferSlot::itemId() const {
  return _offerItem && _offerItem->foodItem ? _offerItem->foodItem->id() : std::string();
}

void OfferSlot::SetOfferItem(const OfferItem& item) {
  _offerItem = item;
  // Undoes SetClaimed from an earlier visit, since cards are refilled rather than created anew.
  if (auto* tick = _tick.get()) tick->SetActive(false);
  // The card says how its food is had: a price, or a video. A card without a badge shows its tag.
  auto* badge = _rewardedBadge.get();
  if (auto* priceBg = _priceBg.get()) priceBg->SetActive(!item.isRewarded || !badge);
  if (badge) badge->SetActive(item.isRewarded);
  if (auto* button = _button.get()) button->SetEnabled(true);
  if (auto* container = _foodContainer.get()) {
    // Hidden at once so the old picture never shares a frame with the new one.
    for (int i = container->childCount() - 1; i >= 0; --i) {
      platform::GameObject* child = container->GetChild(i)->gameObject();
      child->SetActive(false);
      platform::Destroy(child);
    }
    if (item.foodItem) PlaceVisual(*item.foodItem, container);
  }
  if (auto* text = _moneyText.get()) text->SetText(std::to_string(item.price));
  if (auto* name = _foodName.get()) {
    // A name stored as two lines is joined with a space, because the card has room for one line.
    std::string line = item.foodItem ? UnlockedPopup::DisplayName(item.foodItem->foodName()) : std::string();
    std::replace(line.begin(), line.end(), '\n', ' ');
    name->SetText(line);
  }
  platform::ui::UiRole::Set(gameObject(), item.isRewarded ? platform::ui::roles::kWatch : platform::ui::roles::kBuy,
                            itemId());
}

bool OfferSlot::IsInteractable() const {
  // Clearing the controller's click subscriptions therefore also makes each card non-interactable.
  if (!_offerItem || !OnClick.HasSubscribers()) return false;
  if (auto* tick = _tick.get(); tick && tick->activeSelf()) return false;
  return transform()->localScale().x > 0.9f;
}

void OfferSlot::SetAffordable(bool affordable) {
  _affordable = affordable;
  if (auto* text = _moneyText.get())
    text->SetColor(platform::Color::Hex(affordable ? kPriceColour : kOutOfReachColour));
  if (auto* priceBg = _priceBg.get())
    if (auto* tag = priceBg->GetComponent<platform::ui::Image>()) tag->SetAlpha(affordable ? 1.0f : kOutOfReachAlpha);
}

bool OfferSlot::claimed() const {
  const platform::GameObject* tick = _tick.get();
  return tick && tick->activeSelf();
}

// The tick's own active flag is the record of the claim: claimed and IsInteractable both read it,
// and SetOfferItem clears it.
void OfferSlot::SetClaimed() {
  if (auto* tick = _tick.get()) tick->SetActive(true);
  if (auto* priceBg = _priceBg.get()) priceBg->SetActive(false);
  if (auto* badge = _rewardedBadge.get()) badge->SetActive(false);
  if (auto* button = _button.get()) button->SetEnabled(false);
}
