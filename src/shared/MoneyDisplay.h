#pragma once
// The player's money as a whole number (no sign, no separators), counting up over one second when
// money has been earned. One sits on the level screen and one in the truck view.
#include "platform/core/Engine.h"

namespace platform::ui {
class Text;
}
class GameDataManager;
class ILevelEvents;

class MoneyDisplay : public platform::Component {
 public:
  static constexpr float duration = 1.0f;

  // Editor setting.
  platform::ObjectRef<platform::ui::Text> text;

  // levelManager may be absent (a display outside the level flow).
  void OnInject(GameDataManager* gameDataManager, ILevelEvents* levelManager);

  // Shows value at once.
  void SetMoney(float value);
  // Counts from the amount last shown to the player's current money.
  void AnimateToCurrentMoney();

  float prevAmount() const { return _prevAmount; }

 private:
  platform::Routine Count(int start, int end);
  void Show(int amount);

  GameDataManager* _gameDataManager = nullptr;
  float _prevAmount = 0;
  int _shown = -1;
  bool _hasShown = false;
};
