/*
 * Takes an order from StartOrder to EndOrder. Two paths lead to the end: the Countdown routine
 * running past the duration, and FoodItemDropped crediting the last item. The running flag lets
 * EndOrder do its work once per started order, whichever path comes first. The Order object is
 * shared with the bubble, so changes to its time and counts are what the bubble draws.
 */
#include "level/orders/OrderManager.h"

#include "audio/AudioManager.h"
#include "level/orders/OrderBubble.h"

using Game::Audio::AudioType;

using platform::NextFrame;
using platform::Routine;
using platform::Time;

namespace {
void PlaySound(AudioType type, bool loop = false) {
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(type, loop, 0, 1);
}
void StopSound(AudioType type) {
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Stop(type, 0);
}
}  // namespace

void OrderManager::StartOrder(std::shared_ptr<Order> order) {
  if (!order) return;
  // A countdown still running is stopped first, or two routines would tick at once and the older
  // could end the new order.
  if (_orderCountdown) StopRoutine(_orderCountdown);
  _countdownPaused = false;
  _currentOrder = order;
  _orderRunning = true;
  if (auto* bubble = _orderBubble.get()) bubble->Show(order);
  OnOrderStarted.Invoke();
  // The routine's first step runs here, inside StartOrder.
  _orderCountdown = StartRoutine(Countdown(std::move(order)));
}

Routine OrderManager::Countdown(std::shared_ptr<Order> order) {
  PlaySound(AudioType::TimeProgress, true);
  while (true) {
    // The test comes before the time is added, so the overshoot is cut on the next step: 10.02 of
    // 10 seconds becomes 10.
    if (order->elapsedTime > order->durationSecs) {
      order->elapsedTime = order->durationSecs;
      OnTimeOver();
      co_return;
    }
    if (!_countdownPaused) order->elapsedTime += Time::deltaTime();
    co_await NextFrame();
  }
}

void OrderManager::OnTimeOver() {
  PlaySound(AudioType::TimesOver);
  EndOrder();
}

bool OrderManager::ShouldAcceptFoodItem(const FoodItem& food) const {
  if (!_currentOrder) return false;
  for (const auto& line : _currentOrder->orderItems())
    if (line && line->foodItem && line->foodItem->id() == food.id() && line->count > 0) return true;
  return false;
}

void OrderManager::FoodItemDropped(const std::shared_ptr<FoodItem>& food) {
  if (!_orderRunning || !_currentOrder || !food) return;
  for (const auto& line : _currentOrder->orderItems()) {
    if (!line || !line->foodItem || line->foodItem->id() != food->id() || line->count <= 0) continue;
    --line->count;
    if (auto* bubble = _orderBubble.get()) bubble->orderUpdated(*line);
    OnOrderItemDropped.Invoke(line->foodItem);
    // One dropped food credits one line: with two lines for the same food, the first still above 0
    // takes it.
    break;
  }
  if (_currentOrder->remainingItemCount() <= 0) {
    // The routine must not outlive the order it counts. The time-over path needs no stop, since
    // the routine returns by itself after OnTimeOver.
    if (_orderCountdown) StopRoutine(_orderCountdown);
    _orderCountdown = {};
    EndOrder();
  } else {
    PlaySound(AudioType::ItemPutIn);
  }
}

void OrderManager::EndOrder() {
  if (!_orderRunning) return;
  _orderRunning = false;
  StopSound(AudioType::TimeProgress);
  const auto& order = *_currentOrder;
  // With 5 items in total and 2 remaining this gives 0.6; an order with no items counts as fully
  // delivered.
  const float delivered =
      order.totalItemCount() > 0
          ? 1.0f - static_cast<float>(order.remainingItemCount()) / static_cast<float>(order.totalItemCount())
          : 1.0f;
  OnOrderEnded.Invoke(delivered);
  if (auto* bubble = _orderBubble.get()) bubble->Hide();
}

void OrderManager::PauseCountdown() {
  StopSound(AudioType::TimeProgress);
  // The routine keeps stepping while paused; it only stops adding time, so resuming needs no
  // restart.
  _countdownPaused = true;
}

void OrderManager::ResumeCountdown() {
  // The tick is the running order's: with none running (the level ended, the next one not yet
  // started), or its last item just in (it ends at once), there is nothing to count down.
  if (_orderRunning && _countdownPaused && _currentOrder && _currentOrder->remainingItemCount() > 0)
    PlaySound(AudioType::TimeProgress, true);
  _countdownPaused = false;
}
