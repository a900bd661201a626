/*
 * Sums an order's lines, once into a fixed total at construction and afresh for what is still
 * wanted, since deliveries lower the counts.
 */
#include "data/Order.h"

Order::Order(std::vector<std::shared_ptr<OrderItem>> orderItems, float orderDurationSecs)
    : durationSecs(orderDurationSecs), _orderItems(std::move(orderItems)) {
  for (const auto& line : _orderItems) _totalItemCount += line->count;
}

int Order::remainingItemCount() const {
  int remaining = 0;
  for (const auto& line : _orderItems) remaining += line->count;
  return remaining;
}
