#pragma once
#include <cstdint>
// One price card of the truck view: the offered food's picture, its price, and a tick once claimed.
#include "platform/core/Engine.h"
#include "platform/ui/UiRoles.h"
#include "truck/OfferItem.h"

#include <optional>
#include <string>

namespace platform::ui {
class Text;
}
class ButtonBase;

class OfferSlot : public platform::Component, public platform::ui::IInteractable {
 public:
  static constexpr std::uint32_t kPriceColour = 0x5a3b2e;
  static constexpr std::uint32_t kOutOfReachColour = 0xc23b2a;
  static constexpr float kOutOfReachAlpha = 0.55f;
  // Editor settings; _moneyText may be empty (a card without a price).
  platform::ObjectRef<platform::Transform> _foodContainer;
  platform::ObjectRef<platform::ui::Text> _moneyText;
  // The food's name under its picture, on one line; may be empty.
  platform::ObjectRef<platform::ui::Text> _foodName;
  platform::ObjectRef<ButtonBase> _button;
  platform::ObjectRef<platform::GameObject> _tick;
  platform::ObjectRef<platform::GameObject> _priceBg;
  // The video's badge, shown in place of the price tag when the offer is claimed by a video (may be
  // empty: a card that only sells).
  platform::ObjectRef<platform::GameObject> _rewardedBadge;

  platform::Event<const OfferItem&> OnClick;

  void Start() override;
  void SetOfferItem(const OfferItem& item);
  void SetClaimed();
  // A price above the player's money is shown out of reach (faded tag, red figure); the card still
  // takes its tap, which says there are not enough funds.
  void SetAffordable(bool affordable);
  bool affordable() const { return _affordable; }
  bool claimed() const;

  const std::optional<OfferItem>& offerItem() const { return _offerItem; }
  // Turned towards the player, not taken yet, and the truck takes taps.
  bool IsInteractable() const override;
  std::string itemId() const;

 private:
  std::optional<OfferItem> _offerItem;
  bool _subscribed = false;
  bool _affordable = true;
};
