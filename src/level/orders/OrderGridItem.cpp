/*
 * Binds a cell to one shared order line and rereads that line on each update, so a changed count
 * needs no new value passed in.
 */
#include "level/orders/OrderGridItem.h"

#include <string>

#include "frame/Extensions.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void OrderGridItem::Initialize(std::shared_ptr<OrderItem> line) {
  image = GetComponentInChildren<platform::ui::Image>(true);
  textmesh = GetComponentInChildren<platform::ui::Text>(true);
  orderItem = std::move(line);
  if (auto* picture = image.get(); picture && orderItem && orderItem->foodItem)
    picture->SetSprite(orderItem->foodItem->image().Get());
  if (platform::Transform* lock = transform()->Find(kLockName))
    lock->gameObject()->SetActive(orderItem && orderItem->foodItem && !orderItem->foodItem->unlocked);
  orderUpdated();
}

void OrderGridItem::orderUpdated() {
  if (!orderItem) return;
  // Nothing here turns the text or the opacity back, so a finished cell stays finished;
  // OrderBubble builds new cells for each order.
  if (orderItem->count <= 0) {
    if (auto* text = textmesh.get()) text->gameObject()->SetActive(false);
    if (auto* picture = image.get()) Extensions::SetAlpha(picture, 0.5f);
  } else if (auto* text = textmesh.get()) {
    text->SetText("x" + std::to_string(orderItem->count));
  }
}
