#pragma once
// One customer: its body and face animation controllers, its walk along the queue, its exit (happy
// or angry) and the animation events of its clips.
#include <functional>
#include <string>

#include "data/Order.h"
#include "level/characters/CharacterType.h"
#include "platform/core/Engine.h"

namespace platform::anim {
class Animator;
}

class CharacterController : public platform::Component {
 public:
  // The idle jump repeats once after a random delay in this range, in seconds.
  static constexpr float kIdleJumpDelayMin = 0.2f;
  static constexpr float kIdleJumpDelayMax = 1.0f;
  // Far longer than an exit can take (the clip playing when the exit is asked for ends first, up to
  // 3.6 s, then the exit clip, up to 2.7 s): a customer whose clip has not let them go by then leaves
  // anyway.
  static constexpr float kLongestExitSeconds = 10.0f;

  // Editor settings (set by the character's prefab).
  platform::ObjectRef<platform::Transform> _packageHolder;
  CharacterType _type = CharacterType::Female;
  int _characterIndex = -1;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  void SetInitialValues(int index, int animTrack);
  void MoveToPosition(platform::Vec3 position, float duration, bool willOrder, std::function<void()> callback);
  void Exit(const Order& prevOrder);
  void ItemRejected();

  // Called by animation events of the character's clips.
  void ContactedPackage();
  void CharacterExited();
  void PlayFaceAnim(const std::string& name);
  void IncrementCounter(const std::string& name);
  void ResetCounter(const std::string& name);
  void SetRandomNumber(const std::string& name);

  platform::Event<platform::Transform*> OnContactedPackage;
  platform::Event<CharacterController*> OnExited;

  int orderIndex() const { return _orderIndex; }
  bool exitCalled() const { return _exitCalled; }
  // Sent off with items of its order still missing: it leaves the unfilled bag on the counter.
  bool leftAngry() const { return _leftAngry; }
  // The flush of an angry face: green and blue kept at these shares, over this long.
  static constexpr platform::Color kAngerFlush{1, 0.74f, 0.7f, 1};
  static constexpr float kAngerFlushSeconds = 0.35f;
  // Where every rig keeps its head (with the hair and the face under it).
  static constexpr const char* kHeadPath = "Model/Torso/Head";
  bool isMoving() const { return _move.IsRunning(); }
  platform::anim::Animator* bodyAnimator() const { return _bodyAnimator.get(); }
  platform::anim::Animator* faceAnimator() const { return _faceAnimator.get(); }

  // Draws every picture of the customer in this sorting order (a no-op when it already is).
  void SetSortingOrder(int order);

  // Registers the operations the clips may call; done once before any character is made.
  static void RegisterAnimationEvents();

 private:
  // A customer without body animation has no exit clip to call back: it leaves on the next frame.
  void LeaveWithoutAnimation();
  void JumpToIdle();
  void FindAnimators();
  // True once every picture of the customer lies outside the main camera's view.
  bool OutOfSight() const;

  platform::ObjectRef<platform::anim::Animator> _bodyAnimator;
  platform::ObjectRef<platform::anim::Animator> _faceAnimator;
  std::string _currentFaceAnim;
  bool _exitCalled = false;
  bool _leftAngry = false;
  void FlushWithAnger();
  bool _contactedPackage = false;
  bool _exitReported = false;
  int _orderIndex = -1;
  int _sortingOrder = 0;
  platform::RoutineHandle _move;
};

// Everything the level's animation assets call or move: the customers' clip events and face
// offsets, the body state behaviour, and the bag's clip events. Call once before building a scene
// that holds them (the Game scene's registration does).
void RegisterLevelAnimationHooks();
