/*
 * Keeps a money label in step with the player's balance. Injection and each level load set the
 * amount at once, while AnimateToCurrentMoney starts a routine that counts from the last stored
 * amount to the current one. Both paths end in Show, which writes to the label only when the whole
 * number changes.
 */
#include "shared/MoneyDisplay.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/GameDataManager.h"
#include "platform/ui/Text.h"
#include "shared/ILevelEvents.h"
#include "shared/Money.h"

using namespace platform;

void MoneyDisplay::OnInject(GameDataManager* gameDataManager, ILevelEvents* levelManager) {
  _gameDataManager = gameDataManager;
  if (_gameDataManager) SetMoney(_gameDataManager->moneyAmount());
  if (levelManager)
    levelManager->OnLevelLoadStart.Add(this, [this] {
      if (_gameDataManager) SetMoney(_gameDataManager->moneyAmount());
    });
}

void MoneyDisplay::SetMoney(float value) {
  _prevAmount = value;
  Show(TruncateTowardZero(value));
}

void MoneyDisplay::AnimateToCurrentMoney() {
  const float current = _gameDataManager ? _gameDataManager->moneyAmount() : _prevAmount;
  const int start = TruncateTowardZero(_prevAmount);
  const int end = TruncateTowardZero(current);
  StartRoutine(Count(start, end));
  // Stored now and not when the count ends, so a further call starts from this amount even while
  // the label is still counting.
  _prevAmount = current;
}

Routine MoneyDisplay::Count(int start, int end) {
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += Time::deltaTime();
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    Show(TruncateTowardZero(Lerp(float(start), float(end), t)));
    co_await NextFrame();
  }
  Show(end);
}

void MoneyDisplay::Show(int amount) {
  ui::Text* label = text.get();
  if (!label || (_hasShown && amount == _shown)) return;
  label->SetText(fmt::format("{}", amount));
  _shown = amount;
  _hasShown = true;
}
