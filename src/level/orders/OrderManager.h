#pragma once
// Runs the order of the customer at the counter: shows it in the bubble, runs its countdown, decides
// whether a released food is wanted, credits accepted items line by line, and ends the order when
// every item is in the bag or the time is up.
#include <memory>

#include "data/Order.h"
#include "platform/core/Engine.h"

class OrderBubble;

class OrderManager : public platform::Component {
 public:
  // Editor settings (set by the scene builder).
  platform::ObjectRef<OrderBubble> _orderBubble;

  void StartOrder(std::shared_ptr<Order> order);
  // True when the current order has a line for this food (ids compared exactly) still above 0.
  bool ShouldAcceptFoodItem(const FoodItem& food) const;
  void PauseCountdown();
  void ResumeCountdown();
  // A food the drop area took: credits the running order's line for it (nothing between orders).
  // The installer connects the drop area's OnFoodItemDropped to it.
  void FoodItemDropped(const std::shared_ptr<FoodItem>& food);

  // The order being served; the last one after it has ended; nullptr before the first.
  const std::shared_ptr<Order>& currentOrder() const { return _currentOrder; }
  bool countdownPaused() const { return _countdownPaused; }
  // An order is running (started and not ended).
  bool orderRunning() const { return _orderRunning; }

  platform::Event<> OnOrderStarted;
  // The fraction of the order's items delivered, 0 to 1.
  platform::Event<float> OnOrderEnded;
  // The food of the line that was credited.
  platform::Event<const std::shared_ptr<FoodItem>&> OnOrderItemDropped;

 private:
  platform::Routine Countdown(std::shared_ptr<Order> order);
  void OnTimeOver();
  void EndOrder();

  std::shared_ptr<Order> _currentOrder;
  platform::RoutineHandle _orderCountdown;
  bool _countdownPaused = false;
  bool _orderRunning = false;
};
