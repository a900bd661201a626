#pragma once
// The queue of customers in front of the counter, one per order of the level: builds it at each
// level load, sends the front customer off when its order ends (happy or angry), hands it the bag,
// moves the queue up, and tells the level when the next customer has arrived and when one has left.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/Order.h"
#include "platform/core/Engine.h"

class CharacterController;
class DropTarget;
class PackageManager;

class CharacterManager : public platform::Component {
 public:
  static constexpr float kMoveUpDuration = 1.4f;
  // Sideways distance of a queued customer: 1 + kSideSpread x a uniform draw in [0, 1].
  static constexpr float kSideSpread = 1.24f;
  // The next customer walks to the counter once the leaving one is this far clear of its path
  // (world units, sideways), or after kLongestWaitForClear seconds at the most.
  static constexpr float kClearance = 0.9f;
  static constexpr float kLongestWaitForClear = 1.5f;

  // Editor settings (set by the scene builder).
  platform::Vec3 _initialPosition{0, 0, 0};
  platform::Vec3 _spawnDirection{0, 0, 1};
  float _spawnSpacing = 1;
  // The room's back wall (world z): a customer standing beyond it waits outside, drawn under the
  // wall, and comes into sight as it walks through into the room.
  float _backWallZ = std::numeric_limits<float>::infinity();
  // The sorting order that puts a customer under the room's background.
  static constexpr int kOutsideSortingOrder = -101;
  // An angry customer walks off behind those waiting, drawn under them but still over the room.
  static constexpr int kAngryLeaverSortingOrder = -1;

  void OnInject(PackageManager* packageManager, DropTarget* dropTarget);

  void Initialize(int characterCount, const std::string& episodeId);
  void OrderEnded(const Order& prevOrder);

  // Handlers of the front customer's events.
  void ContactedPackage(platform::Transform* transform);
  void CharacterExited(CharacterController* controller);

  // Raised when the new front customer has reached the counter.
  platform::Event<> OnCharacterEntered;
  // Raised whenever a customer has left and been removed.
  platform::Event<> OnCharacterExited;

  // The sixteen character names, in their fixed order (a fresh list each call).
  static std::vector<std::string> CharacterNames();
  // The animation tracks of an episode, before shuffling.
  static std::vector<int> AnimationTracksFor(const std::string& episodeId);
  // Where the customer at queue index i stands (a fresh sideways draw each call for i >= 1).
  platform::Vec3 QueuePosition(int index) const;

  const std::vector<platform::ObjectRef<CharacterController>>& characters() const { return _characters; }
  platform::Transform* holder() const;

  void Update() override;

 private:
  void _dropTarget_OnFoodItemRejected();
  CharacterController* SpawnCharacter(const std::string& name);

  PackageManager* _packageManager = nullptr;
  DropTarget* _dropTarget = nullptr;
  std::vector<platform::ObjectRef<CharacterController>> _characters;
  std::vector<std::string> _namePool;
  platform::ObjectRef<platform::GameObject> _holder;
  // The customer whose exit handed it the bag last.
  platform::ObjectRef<CharacterController> _leaving;
  // The next customer, waiting until the leaving one has walked out of its way.
  struct WaitingToOrder {
    platform::ObjectRef<CharacterController> customer;
    platform::Vec3 target{0, 0, 0};
    float waited = 0;
  };
  std::optional<WaitingToOrder> _waitingToOrder;
  bool LeaverIsClearOf(const CharacterController& next) const;
  void WalkToCounter(CharacterController& next, platform::Vec3 target);
  void DrawOutsideUnderTheWall();
};
