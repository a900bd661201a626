#pragma once
// What the level flow tells the rest of the Game scene: the events of a level's life, the level being
// played and the player's request to start it. `LevelManager` implements it; the slots, the bag, the
// displays, the glass, the top bar, the popups and the truck depend on this header only, and receive
// the level manager as an ILevelEvents* (the Game installer binds it under this type too).
//
//   void StarBar::OnInject(ILevelEvents* levelManager) {
//     levelManager->OnLevelEnded.Add(this, [this] { _levelManager_OnLevelEnded(); });
//   }
#include <memory>

#include "platform/events/Event.h"

class LevelData;

class ILevelEvents {
 public:
  virtual ~ILevelEvents() = default;

  // At each level load, after the orders are generated, before the truck check and the popups.
  platform::Event<> OnLevelLoadStart;
  // At each level load that shows the level (not one the truck comes first at): the customers are
  // on their way in. The start-of-level popups are checked then.
  platform::Event<> OnLevelShown;
  // When the player starts the level, before the first order starts.
  platform::Event<> OnLevelStarted;
  // When the last customer has left, before the stars are counted.
  platform::Event<> OnLevelEnded;
  // Items delivered so far over the level's total items, after each accepted item.
  platform::Event<float> OnStarProgressChanged;

  // The level being played; nullptr before the first load.
  virtual const std::shared_ptr<LevelData>& levelData() const = 0;
  // The player's request to start the level; ignored once the level has started.
  virtual void PlayTapped() = 0;

 protected:
  ILevelEvents() = default;
  ILevelEvents(const ILevelEvents&) = delete;
  ILevelEvents& operator=(const ILevelEvents&) = delete;
};
