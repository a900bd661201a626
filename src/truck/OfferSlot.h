#pragma once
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
  // Editor settings; _moneyText may be empty (a card without a price).
  platform::ObjectRef<platform::Transform> _foodContainer;
  platform::ObjectRef<platform::ui::Text> _moneyText;
  platform::ObjectRef<ButtonBase> _button;
  platform::ObjectRef<platform::GameObject> _tick;
  platform::ObjectRef<platform::GameObject> _priceBg;

  platform::Event<const OfferItem&> OnClick;

  void Start() override;
  void SetOfferItem(const OfferItem& item);
  void SetClaimed();

  const std::optional<OfferItem>& offerItem() const { return _offerItem; }
  // Turned towards the player, not taken yet, and the truck takes taps.
  bool IsInteractable() const override;
  std::string itemId() const;

 private:
  std::optional<OfferItem> _offerItem;
  bool _subscribed = false;
};
