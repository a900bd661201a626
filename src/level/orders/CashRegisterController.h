#pragma once
// Rings the cash register when an order ends with at least one item delivered.
#include "platform/core/Engine.h"

namespace platform::anim {
class Animator;
}
class OrderManager;

class CashRegisterController : public platform::Component {
 public:
  void OnInject(OrderManager* orderManager);
  void Awake() override;

 private:
  void _orderManager_OnOrderEnded(float progress);

  platform::ObjectRef<platform::anim::Animator> _animator;
  OrderManager* _orderManager = nullptr;
};
