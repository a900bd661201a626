/*
 * Gives each clip hook its own menu sound and the same medium haptic. RegisterAnimationEvents ties
 * names to these methods, so a clip's event must carry the exact string registered there. Without
 * an audio manager the haptic still plays.
 */
#include "truck/FoodPlatform.h"

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "platform/anim/AnimationEvents.h"

using Game::Audio::AudioType;

void FoodPlatform::RegisterAnimationEvents() {
  using platform::anim::AnimationEvents;
  AnimationEvents::Register<FoodPlatform>("OnPlatformDisplay", &FoodPlatform::OnPlatformDisplay);
  AnimationEvents::Register<FoodPlatform>("OnItemRotate", &FoodPlatform::OnItemRotate);
}

void FoodPlatform::OnPlatformDisplay() {
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(AudioType::NewDelivery_Menu);
  HapticManager::MediumImpact();
}

void FoodPlatform::OnItemRotate() {
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(AudioType::NewDelivery_MenuItem);
  HapticManager::MediumImpact();
}
