/*
 * Drives one customer's body and face animators through arriving, ordering, being refused an item
 * and leaving, and tells listeners when the package is touched and when the customer is gone.
 * Placement and moves both end in a jump to idle. Leaving starts in Exit, after which idle jumps
 * and rejections are ignored. The departure can then be reported by an animation event, a timeout,
 * the next-frame path without animation, or LateUpdate once the customer is out of view; shared
 * flags put contact before departure on the last three and let the departure be announced once.
 */
#include "level/characters/CharacterController.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "level/characters/BodyAnimationBehaviour.h"
#include "level/characters/FaceAnimation.h"
#include "level/package/PackageController.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Tween.h"

using platform::anim::Animator;

// The strings are the names by which animation events reach these methods, so renaming one here
// cuts off the clips that use it.
void CharacterController::RegisterAnimationEvents() {
  using platform::anim::AnimationEvents;
  AnimationEvents::Register<CharacterController>("ContactedPackage", &CharacterController::ContactedPackage);
  AnimationEvents::Register<CharacterController>("CharacterExited", &CharacterController::CharacterExited);
  AnimationEvents::Register<CharacterController>("PlayFaceAnim", &CharacterController::PlayFaceAnim);
  AnimationEvents::Register<CharacterController>("IncrementCounter", &CharacterController::IncrementCounter);
  AnimationEvents::Register<CharacterController>("ResetCounter", &CharacterController::ResetCounter);
  AnimationEvents::Register<CharacterController>("SetRandomNumber", &CharacterController::SetRandomNumber);
}

void RegisterLevelAnimationHooks() {
  CharacterController::RegisterAnimationEvents();
  Game::FaceAnimation::RegisterFaceAnimationBindings();
  BodyAnimationBehaviour::Register();
  PackageController::RegisterAnimationEvents();
}

void CharacterController::Awake() { FindAnimators(); }

void CharacterController::FindAnimators() {
  _bodyAnimator = GetComponent<Animator>();
  // The face controller: the last direct child that carries one.
  for (platform::Transform* child : transform()->children())
    if (auto* animator = child->gameObject()->GetComponent<Animator>()) _faceAnimator = animator;
}

// Type and index go to the face animator once, here, so both must be set before the component
// starts.
void CharacterController::Start() {
  if (auto* face = _faceAnimator.get()) {
    face->SetBool("isMale", _type == CharacterType::Male);
    face->SetInteger("charIndex", _characterIndex);
  }
}

void CharacterController::SetInitialValues(int index, int animTrack) {
  // Covers a call that arrives before Awake has looked up the animators.
  if (!_bodyAnimator) FindAnimators();
  _orderIndex = index;
  if (auto* body = _bodyAnimator.get()) {
    // Index 0 is the ordering customer; any other index, such as 2, clears the flag.
    body->SetBool("isOrdering", index == 0);
    body->SetInteger("animationTrack", animTrack);
  }
  JumpToIdle();
}

void CharacterController::JumpToIdle() {
  if (_exitCalled) return;
  if (auto* body = _bodyAnimator.get()) body->SetTrigger("jumpToIdle");
  const float delay = platform::random::FloatRange(kIdleJumpDelayMin, kIdleJumpDelayMax);
  // Customers other than index 0 get a second trigger after a random delay, so a row of them does
  // not idle in step. The exit flag is tested again because Exit may have run during the wait.
  Extensions::InvokeWithDelay(this, delay, [this] {
    if (_exitCalled || _orderIndex == 0) return;
    if (auto* body = _bodyAnimator.get()) body->SetTrigger("jumpToIdle");
  });
}

void CharacterController::MoveToPosition(platform::Vec3 position, float duration, bool willOrder,
                                         std::function<void()> callback) {
  if (auto* body = _bodyAnimator.get()) {
    body->SetTrigger("walk");
    body->SetBool("isOrdering", willOrder);
  }
  // A customer who will not order keeps the current x and moves only in y and z: from x 3 towards
  // a target at x 5, it stays at x 3.
  if (!willOrder) position.x = transform()->position().x;
  // Stopping the earlier move also drops its callback, since that runs only when the routine
  // reaches its target.
  if (_move) StopRoutine(_move);
  _move = StartRoutine(Extensions::animateToPosition(transform(), position, duration,
                                                     [this, callback = std::move(callback)] {
                                                       JumpToIdle();
                                                       if (callback) callback();
                                                     }));
}

void CharacterController::Exit(const Order& prevOrder) {
  // Set before anything else so that an idle jump still waiting on its delay does nothing when it
  // fires.
  _exitCalled = true;
  // One item left on the order is enough for an angry exit; only a count of exactly 0 is happy.
  _leftAngry = prevOrder.remainingItemCount() != 0;
  if (_leftAngry) {
    if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(Game::Audio::AudioType::CustomerAngry);
    FlushWithAnger();
  }
  auto* body = _bodyAnimator.get();
  const char* trigger = prevOrder.remainingItemCount() != 0 ? "angryExit" : "happyExit";
  // Without an animator, a controller or the matching trigger no exit clip could play and raise
  // its events, so the departure is reported directly.
  if (!body || !body->controller() || !body->HasParameter(trigger)) {
    LeaveWithoutAnimation();
    return;
  }
  body->SetBool("exited", true);
  body->SetTrigger(trigger);
  // An exit clip that never reaches its events still lets the customer go, and the level on.
  Extensions::InvokeWithDelay(this, kLongestExitSeconds, [this] {
    if (_exitReported) return;
    // Static, so the warning appears once per run, not once per customer.
    static bool said = false;
    if (!said) LogManager::LogWarning(this, "a customer's exit animation did not end by itself; customers leave at once");
    said = true;
    // Contact is announced first if the clip never got that far, so listeners still see it before
    // the departure.
    if (!_contactedPackage) ContactedPackage();
    CharacterExited();
  });
}

// Anger reads on every face, glasses or not: the skin of the head flushes red (not the hair, the
// glasses or the face drawn on it).
void CharacterController::FlushWithAnger() {
  platform::Transform* head = transform()->Find(kHeadPath);
  auto* sprite = head ? head->gameObject()->GetComponent<platform::render::SpriteRenderer>() : nullptr;
  if (!sprite) return;
  {
    // The tween may outlive the sprite, so each step goes through a reference that turns null when
    // the sprite is destroyed.
    platform::ObjectRef<platform::render::SpriteRenderer> ref(sprite);
    const platform::Color from = sprite->color();
    const platform::Color to{from.r, from.g * kAngerFlush.g, from.b * kAngerFlush.b, from.a};
    platform::Tweens::To(
        sprite, [] { return 0.0f; },
        [ref, from, to](float t) {
          if (auto* s = ref.get()) s->SetColor(platform::Color::Lerp(from, to, t));
        },
        1.0f, kAngerFlushSeconds);
  }
}

void CharacterController::LeaveWithoutAnimation() {
  // Waiting a frame lets Exit return to its caller before listeners hear of the contact and the
  // departure.
  Extensions::InvokeNextFrame(this, [this] {
    ContactedPackage();
    CharacterExited();
  });
}

void CharacterController::ItemRejected() {
  if (_exitCalled) return;
  if (auto* body = _bodyAnimator.get()) body->SetTrigger("reject");
}

void CharacterController::ContactedPackage() {
  // Also unlocks the out-of-sight check in LateUpdate, which must not end the exit before the
  // package has been touched.
  _contactedPackage = true;
  OnContactedPackage.Invoke(_packageHolder ? _packageHolder.get() : transform());
}

void CharacterController::CharacterExited() {
  if (_exitReported) return;
  // Set before the event is raised, so a listener that leads back here cannot announce the same
  // exit twice.
  _exitReported = true;
  OnExited.Invoke(this);
}

// A customer walking off has left as soon as the player cannot see them: the exit clip walks on
// past the edge of the screen (further on a narrow one), and the level's end waited for it.
void CharacterController::LateUpdate() {
  if (!_exitCalled || !_contactedPackage || _exitReported) return;
  if (OutOfSight()) CharacterExited();
}

void CharacterController::SetSortingOrder(int order) {
  if (order == _sortingOrder) return;
  _sortingOrder = order;
  for (auto* sprite : GetComponentsInChildren<platform::render::SpriteRenderer>(true)) sprite->SetSortingOrder(order);
}

bool CharacterController::OutOfSight() const {
  const platform::render::Camera* camera = platform::render::Camera::main();
  if (!camera) return false;
  bool any = false;
  for (auto* sprite : GetComponentsInChildren<platform::render::SpriteRenderer>()) {
    if (!sprite->sprite()) continue;
    any = true;
    const platform::Bounds b = sprite->bounds();
    const platform::Vec3 lo = b.min(), hi = b.max();
    // The seeds lie outside the visible 0 to 1 range on the far side, so corners replace them
    // without faking an overlap. A sprite spanning x 1.02 to 1.3 ends with left 1.02, which is not
    // below 1, and counts as unseen.
    float left = 2, right = -1, bottom = 2, top = -1;
    for (float x : {lo.x, hi.x})
      for (float y : {lo.y, hi.y}) {
        const platform::Vec3 p = camera->WorldToViewportPoint({x, y, b.center.z});
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
      }
    if (right > 0 && left < 1 && top > 0 && bottom < 1) return false;
  }
  // With no sprite to judge by, the answer is false, so a customer without pictures is not taken
  // as gone.
  return any;
}

void CharacterController::PlayFaceAnim(const std::string& name) {
  // Repeated requests for the current face are dropped, so its trigger is not set again.
  if (name == _currentFaceAnim) return;
  _currentFaceAnim = name;
  if (auto* face = _faceAnimator.get()) face->SetTrigger(name);
}

void CharacterController::IncrementCounter(const std::string& name) {
  if (auto* body = _bodyAnimator.get()) body->SetInteger(name, body->GetInteger(name) + 1);
}

void CharacterController::ResetCounter(const std::string& name) {
  if (auto* body = _bodyAnimator.get()) body->SetInteger(name, 0);
}

void CharacterController::SetRandomNumber(const std::string& name) {
  if (auto* body = _bodyAnimator.get()) body->SetFloat(name, platform::random::Value01());
}
