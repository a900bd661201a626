/*
 * Answers the end of an order with a sound, an animation trigger and a haptic impact, skipping the
 * sound or the animation when its object is absent.
 */
#include "level/orders/CashRegisterController.h"

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "level/orders/OrderManager.h"
#include "platform/anim/Animator.h"

using Game::Audio::AudioType;

void CashRegisterController::OnInject(OrderManager* orderManager) {
  _orderManager = orderManager;
  _orderManager->OnOrderEnded.Add(this, [this](float progress) { _orderManager_OnOrderEnded(progress); });
}

void CashRegisterController::Awake() { _animator = GetComponent<platform::anim::Animator>(); }

void CashRegisterController::_orderManager_OnOrderEnded(float progress) {
  // OrderManager reports 0 when nothing was delivered, as 1 - 4/4; one item of four gives 0.25 and
  // rings.
  if (progress == 0) return;
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(AudioType::ItemPutInLast, false, 0, 1);
  if (auto* animator = _animator.get()) animator->SetTrigger("animate");
  HapticManager::LightImpact(2, false);
}
