#pragma once
// One customer's order and its lines, as the level generator makes them and the level plays them.
#include <memory>
#include <vector>

#include "data/FoodItem.h"

class OrderItem {
 public:
  OrderItem(std::shared_ptr<FoodItem> foodItem, int count) : foodItem(std::move(foodItem)), count(count) {}

  std::shared_ptr<FoodItem> foodItem;
  // Items of this food still wanted; lowered by one for each item delivered.
  int count;
};

class Order {
 public:
  Order(std::vector<std::shared_ptr<OrderItem>> orderItems, float orderDurationSecs);

  // One line per distinct food, in the order generated.
  const std::vector<std::shared_ptr<OrderItem>>& orderItems() const { return _orderItems; }
  // Fixed when the order is made.
  int totalItemCount() const { return _totalItemCount; }
  int remainingItemCount() const;
  // Not clamped.
  float elapsedPercent() const { return elapsedTime / durationSecs; }

  float durationSecs;
  float elapsedTime = 0;

 private:
  std::vector<std::shared_ptr<OrderItem>> _orderItems;
  int _totalItemCount = 0;
};
