/*
 * Runs one truck visit from filled cards to the closing fade. Initialize takes the offers from
 * OfferManager, deals them to the cards and lays out the view; a tap then leads to a purchase or a
 * rewarded video, and both routes meet in OnItemClaimed. Hiding the unlocked panel either reopens
 * the cards or closes the offer, depending on the count of remaining offers. Clicks are switched
 * off at the start of each tap, so one claim is handled at a time, and the visit number tells a
 * delayed call that its visit is over.
 */
#include "truck/TruckSceneController.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "data/FoodItem.h"
#include "data/GameDataManager.h"
#include "frame/Extensions.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "popups/InfoText.h"
#include "shared/MoneyDisplay.h"
#include "shared/SafeArea.h"
#include "truck/OfferManager.h"
#include "truck/OfferSlot.h"
#include "truck/TruckAnalytics.h"
#include "truck/UnlockedPopup.h"

using Game::Audio::AudioType;

void TruckSceneController::OnInject(Ads::AdManager* adManager, OfferManager* offerManager,
                                    GameDataManager* gameDataManager) {
  _adManager = adManager;
  _offerManager = offerManager;
  _gameDataManager = gameDataManager;
  _rewardedOffer.SetAdManager(adManager);
  _rewardedOffer.SetButtonsInteractable = [this](bool on) { on ? EnableClicks() : DisableClicks(); };
  _rewardedOffer.OnCompleted = [this] {
    // A completion with no claim waiting is ignored. The pending offer is copied and cleared
    // before the claim runs, so a second completion cannot claim it again.
    if (!_pendingRewarded) return;
    const OfferItem item = *_pendingRewarded;
    _pendingRewarded.reset();
    OnItemClaimed(item, true);
  };
}

float TruckSceneController::TotalCost(const std::vector<OfferItem>& offers) {
  float total = 0;
  // Offers of 100 and 200 plus a rewarded one add up to 300.
  for (const OfferItem& offer : offers)
    if (!offer.isRewarded) total += static_cast<float>(offer.price);
  return total;
}

// --- arrival -----------------------------------------------------------------------------------

void TruckSceneController::Initialize() {
  // Makes the delayed button call of an earlier visit stale, so it cannot reveal the button too
  // soon in this one.
  ++_visit;
  SetOffers(_offerManager ? _offerManager->PrepareOfferItems() : std::vector<OfferItem>{});
  Layout();
  // Hidden first, then the label is worked out, because UpdateLeaveLabel may show the button
  // again.
  SetNoThanksShown(false);
  UpdateLeaveLabel();
}

// Once every food for money is bought, the button no longer declines anything: it says how to go on
// (and shows at once), while the free one may still be had for a video.
void TruckSceneController::UpdateLeaveLabel() {
  bool anyPaid = false, paidLeft = false;
  for (auto& ref : _offerSlots) {
    const OfferSlot* slot = ref.get();
    // A card hidden for lack of an offer still holds the one from an earlier visit, so inactive
    // cards must not count.
    if (!slot || !slot->gameObject()->activeSelf() || !slot->offerItem() || slot->offerItem()->isRewarded) continue;
    anyPaid = true;
    paidLeft = paidLeft || !slot->claimed();
  }
  // With only a rewarded offer on show nothing was for sale, so the text stays as a refusal.
  const bool boughtAll = anyPaid && !paidLeft;
  // The label and its shadow alike.
  if (auto* button = _noThanksButton.get())
    for (auto* label : button->GetComponentsInChildren<platform::ui::Text>(true))
      label->SetText(boughtAll ? kLeaveWhenBoughtText : kNoThanksText);
  if (boughtAll) SetNoThanksShown(true);
}

void TruckSceneController::SetOffers(std::vector<OfferItem> offers) {
  _offers = std::move(offers);
  _remainingOffers = static_cast<int>(_offers.size());
  DisableClicks();

  platform::GameObject* foodPlatform = _foodPlatform.get();
  // The old animator is destroyed here and its successor is added a frame later, once the
  // destruction has taken effect, so the two never share the object.
  if (foodPlatform) {
    if (auto* animator = foodPlatform->GetComponent<platform::anim::Animator>()) platform::Destroy(animator);
  }

  // From the end: with fewer offers than cards, the first cards stay empty.
  int offer = static_cast<int>(_offers.size()) - 1;
  // Three cards and two offers: card 2 takes offer 1, card 1 takes offer 0, and card 0 is hidden.
  for (int card = static_cast<int>(_offerSlots.size()) - 1; card >= 0; --card, --offer) {
    OfferSlot* slot = _offerSlots[static_cast<size_t>(card)].get();
    if (!slot) continue;
    if (offer < 0) {
      slot->gameObject()->SetActive(false);
      continue;
    }
    // Must be set before SetOfferItem copies the offer: the tap hands that copy back, and
    // OnItemClaimed finds the card to tick by this index.
    _offers[static_cast<size_t>(offer)].slotIndex = card;
    slot->gameObject()->SetActive(true);
    slot->SetOfferItem(_offers[static_cast<size_t>(offer)]);
  }
  ShowAffordability();

  // A new controller component starts the platform's animation from its first state.
  platform::ObjectRef<platform::GameObject> platformRef(foodPlatform);
  auto controller = _animController;
  Extensions::InvokeNextFrame(this, [platformRef, controller] {
    if (auto* target = platformRef.get(); target && controller)
      target->AddComponent<platform::anim::Animator>(controller);
  });

  EnableClicks();
  if (ITruckAnalytics* analytics = FindTruckAnalytics()) analytics->TruckArrivedEvent(TotalCost(_offers));
}

void TruckSceneController::Layout() {
  platform::ui::RectTransform* moneyRect = _moneyDisplayRect.get();
  float scale = 1;
  if (moneyRect) {
    // The safe area insets are divided by the root canvas scale to get canvas units: an inset of
    // 120 at scale 2 takes up 60. The lower bound keeps a zero scale from dividing by zero.
    if (auto* canvas = moneyRect->GetComponentInParent<platform::ui::Canvas>())
      scale = std::max(0.0001f, canvas->rootCanvas()->scaleFactor());
  }
  const float topUnsafe = SafeArea::topAreaHeight() / scale;
  const float bottomUnsafe = SafeArea::bottomAreaHeight() / scale;
  if (moneyRect) {
    platform::Vec2 position = moneyRect->anchoredPosition();
    // The negated y is the distance below the top anchor. With an inset of 60 the display needs
    // 100, so one at -50 moves to -100 and one at -120 stays. Running this again on a later visit
    // moves nothing further.
    if (topUnsafe + kMoneyTopMargin > -position.y) moneyRect->SetAnchoredPosition({position.x, -kMoneyTopMargin - topUnsafe});
  }
  if (auto* holder = _foodPlatformParent.get()) {
    platform::Vec2 position = holder->anchoredPosition();
    holder->SetAnchoredPosition({position.x, bottomUnsafe});
  }

  _moneyDisplay = moneyRect ? moneyRect->GetComponent<MoneyDisplay>() : nullptr;
  if (auto* display = _moneyDisplay.get(); display && _gameDataManager) display->SetMoney(_gameDataManager->moneyAmount());

  const std::uint64_t visit = _visit;
  // The number is captured by value and compared when the delay ends, so only the visit that
  // started the wait shows the button.
  Extensions::InvokeWithDelay(this, kNoThanksDelay, [this, visit] {
    if (visit == _visit) SetNoThanksShown(true);
  });

  if (auto* audio = Game::Audio::AudioManager::instance.get()) {
    audio->Play(AudioType::NewDelivery_Truck);
    audio->Play(AudioType::NewDelivery);
  }
  HapticManager::LightImpact(1, true);
  Extensions::InvokeWithDelay(this, kMediumHapticDelay, [] { HapticManager::MediumImpact(); });
}

void TruckSceneController::SetNoThanksShown(bool shown) {
  if (auto* button = _noThanksButton.get()) button->gameObject()->SetActive(shown);
}

void TruckSceneController::ShowAffordability() {
  const float money = _gameDataManager ? _gameDataManager->moneyAmount() : 0.0f;
  for (auto& ref : _offerSlots) {
    OfferSlot* slot = ref.get();
    if (!slot) continue;
    const std::optional<OfferItem>& item = slot->offerItem();
    // A price equal to the balance is affordable, matching the check made on a tap. Empty and
    // rewarded cards never look out of reach.
    slot->SetAffordable(!item || item->isRewarded || static_cast<float>(item->price) <= money);
  }
}

// --- clicks ------------------------------------------------------------------------------------

void TruckSceneController::EnableClicks() {
  // Dropping the old subscriptions first lets this be called repeatedly without one tap being
  // handled twice.
  DisableClicks();
  for (auto& ref : _offerSlots)
    if (OfferSlot* slot = ref.get())
      _clickSubscriptions += slot->OnClick.Subscribe([this](const OfferItem& item) { _slot_OnClick(item); });
  if (auto* button = _noThanksButton.get())
    _clickSubscriptions += button->OnClickEvent.Subscribe([this] { _noThanksButton_OnClick(); });
  _clicksEnabled = true;
}

void TruckSceneController::DisableClicks() {
  _clickSubscriptions.Clear();
  _clicksEnabled = false;
}

void TruckSceneController::_slot_OnClick(const OfferItem& item) {
  const OfferItem offer = item;  // the card's copy may change while this runs
  DisableClicks();
  if (offer.isRewarded) {
    _reward = Ads::Reward{Ads::kTruckItemClaimReward, offer.foodItem ? offer.foodItem->id() : std::string()};
    // Stored before Claim, so that a completion arriving during the call already finds its offer.
    _pendingRewarded = offer;
    // Reports the click, shows the video toast when no ad is ready, else shows the ad.
    if (_rewardedOffer.Claim(_reward)) {
      _watchedRewarded = true;
    } else {
      _pendingRewarded.reset();
    }
    return;
  }
  const float money = _gameDataManager ? _gameDataManager->moneyAmount() : 0.0f;
  if (money >= static_cast<float>(offer.price)) {
    // The money must be spent before the display and the cards are refreshed, as ShowAffordability
    // reads the new balance. With 250 and cards at 100 and 200, buying the second leaves 50 and
    // turns the first red.
    if (_gameDataManager) _gameDataManager->MoneySpent(static_cast<float>(offer.price));
    if (auto* display = _moneyDisplay.get()) display->AnimateToCurrentMoney();
    ShowAffordability();
    OnItemClaimed(offer, false);
    return;
  }
  if (InfoText* toast = InfoText::instance.get()) toast->Show(InfoText::Type::InsufficientFunds);
  ShowAffordability();
  // Nothing was bought, so no panel will open and its hiding cannot restore the clicks. After a
  // purchase they stay off until the panel is hidden.
  EnableClicks();
}

// --- claims ------------------------------------------------------------------------------------

void TruckSceneController::OnItemClaimed(const OfferItem& item, bool isRewarded) {
  // Counted down first: the panel is told whether offers remain, and its OnHide handler decides
  // from the same number.
  --_remainingOffers;
  if (_offerManager) _offerManager->ItemClaimed(item, isRewarded);
  if (auto* popup = _unlockedPopup.get()) {
    // Subscribed before Show, so no hide can be missed.
    _hideSubscription = popup->OnHide.Subscribe([this] { _unlockedPopup_OnHide(); });
    popup->Show(item, _remainingOffers > 0);
  }
  if (item.slotIndex >= 0 && item.slotIndex < static_cast<int>(_offerSlots.size()))
    if (OfferSlot* slot = _offerSlots[static_cast<size_t>(item.slotIndex)].get()) slot->SetClaimed();
  // Runs after SetClaimed, because it counts the ticked cards.
  UpdateLeaveLabel();
  if (!isRewarded)
    if (ITruckAnalytics* analytics = FindTruckAnalytics())
      analytics->TruckItemClaimEvent(item.foodItem ? item.foodItem->id() : std::string(), item.price);
  // Without a panel the visit goes on as if it had been closed at once.
  if (!_unlockedPopup) _unlockedPopup_OnHide();
}

void TruckSceneController::_unlockedPopup_OnHide() {
  // Each claim subscribes afresh, so the panel's later hides, such as one during its reset, do not
  // run this again.
  _hideSubscription.Reset();
  if (_remainingOffers > 0) {
    EnableClicks();
    return;
  }
  // The last panel stays up while the fade covers the truck, and is put away under it.
  platform::ObjectRef<UnlockedPopup> popup(_unlockedPopup.get());
  // The panel is held by a checked reference because CloseOffer runs this only after the truck has
  // left and the fade has covered the view.
  auto putAway = [popup] {
    if (UnlockedPopup* panel = popup.get()) panel->Reset();
  };
  if (_offerManager) _offerManager->CloseOffer(putAway);
  else putAway();
}

void TruckSceneController::_noThanksButton_OnClick() {
  // Taps stay off while the truck leaves, so nothing can be bought during the closing.
  DisableClicks();
  if (_offerManager) _offerManager->CloseOffer();
  // A refusal is reported only if there was an offer and no rewarded claim has gone through.
  if (_watchedRewarded || _offers.empty()) return;
  const OfferItem& last = _offers.back();
  _rewardedOffer.Refuse(Ads::Reward{Ads::kTruckItemClaimReward, last.foodItem ? last.foodItem->id() : std::string()});
}
