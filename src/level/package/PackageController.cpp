/*
 * Moves one bag through its cycle: standing on the counter, carried by a customer, then created
 * anew in the recorded pose. OnInject has to run first, because PlaceOnCounter restores the
 * position, rotation, scale and sorting order it records. PlaceOnCounter is reached from a level
 * reset, from an animation event or from the timed fallback in AnimateCreation, and it sets the
 * flag that tells a pending fallback there is nothing left to do.
 */
#include "level/package/PackageController.h"

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using Game::Audio::AudioType;

using platform::Vec3;

// Binds the event names used by the clips to methods; a changed name here no longer matches the
// clips.
void PackageController::RegisterAnimationEvents() {
  using platform::anim::AnimationEvents;
  AnimationEvents::Register<PackageController>("EnableOrderDroppedParticle",
                                               &PackageController::EnableOrderDroppedParticle);
  AnimationEvents::Register<PackageController>("PlaceOnCounter", &PackageController::PlaceOnCounter);
}

void PackageController::OnInject() {
  _renderer = GetComponentInChildren<platform::render::SpriteRenderer>(true);
  _animator = GetComponent<platform::anim::Animator>();
  _camera = platform::render::Camera::main();
  _initialPositon = transform()->position();
  _initialRotation = transform()->rotation();
  _initialScale = transform()->localScale();
  if (auto* renderer = _renderer.get()) _counterSortingOrder = renderer->sortingOrder();
}

platform::render::Camera* PackageController::camera() const {
  // The camera is looked up again whenever the cached reference is empty, which is why the field
  // is mutable.
  if (!_camera) _camera = platform::render::Camera::main();
  return _camera.get();
}

platform::Rect PackageController::getScreenRect() const {
  auto* renderer = _renderer.get();
  auto* cam = camera();
  if (!renderer || !cam) return {};
  const platform::Bounds bounds = renderer->bounds();
  // Two opposite corners of the world bounds are projected and their difference gives the size.
  // Without a renderer or a camera the rectangle is empty.
  const Vec3 min = cam->WorldToScreenPoint(bounds.min());
  const Vec3 max = cam->WorldToScreenPoint(bounds.max());
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void PackageController::OrderDropped() {
  if (auto* animator = _animator.get()) animator->SetTrigger("animate");
}

void PackageController::AnimateCreation() {
  // The creation clip puts the bag back on the counter; without one it goes there at once, or the
  // next customer would find no bag to fill.
  auto* animator = _animator.get();
  if (animator && animator->controller() && animator->HasParameter("creation")) {
    _onCounter = false;
    // Each creation gets its own number, so a timer left from an earlier one cannot place a later
    // bag. If a second creation starts 2 seconds after the first, the first timer fires 1 second
    // later, finds 1 instead of 2 and returns.
    const std::uint64_t creation = ++_creation;
    animator->SetTrigger("creation");
    Extensions::InvokeWithDelay(this, kLongestCreationSeconds, [this, creation] {
      if (creation != _creation || _onCounter) return;
      // Static, so the warning is logged once per run, not once per bag.
      static bool said = false;
      if (!said) LogManager::LogWarning(this, "the bag's creation animation did not end by itself; bags go to the counter at once");
      said = true;
      PlaceOnCounter();
    });
  } else {
    PlaceOnCounter();
  }
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(AudioType::NewPaperBag);
  HapticManager::HeavyImpact();
}

void PackageController::ResetTransform() {
  if (auto* particle = _orderDroppedParticle.get()) particle->SetActive(false);
  PlaceOnCounter();
}

void PackageController::PlaceOnCounter() {
  _onCounter = true;
  // Position and rotation are restored in world space and scale in local space, as they were
  // recorded.
  transform()->SetPosition(_initialPositon);
  transform()->SetRotation(_initialRotation);
  transform()->SetLocalScale(_initialScale);
  if (auto* renderer = _renderer.get()) renderer->SetSortingOrder(_counterSortingOrder);
}

void PackageController::TakenBy(platform::Transform* holder) {
  if (!holder) return;
  platform::Transform* t = transform();
  t->SetParent(holder, true);
  if (auto* renderer = _renderer.get()) renderer->SetSortingOrder(0);
  // Slid along the line of sight to the holder's depth, and grown by as much as the distance grows:
  // the picture keeps its place and size on the screen.
  auto* cam = camera();
  if (!cam) return;
  const Vec3 eye = cam->transform()->position();
  const Vec3 forward = cam->transform()->rotation() * Vec3{0, 0, 1};
  const Vec3 at = t->position();
  // Depths are measured along the camera's forward axis, not as straight distances. From depth 10
  // to depth 12, grow is 1.2: the offset from the eye and the x and y scale are all multiplied by
  // 1.2.
  const float from = Vec3::Dot(at - eye, forward), to = Vec3::Dot(holder->position() - eye, forward);
  // A depth at or behind the eye gives no usable ratio, so the bag then keeps its place and scale
  // under the new parent.
  if (from <= 1e-4f || to <= 1e-4f) return;
  const float grow = to / from;
  t->SetPosition(eye + (at - eye) * grow);
  const Vec3 scale = t->localScale();
  t->SetLocalScale({scale.x * grow, scale.y * grow, scale.z});
}

void PackageController::EnableOrderDroppedParticle() {
  auto* particle = _orderDroppedParticle.get();
  if (!particle) return;
  // Switching off first makes the activation a real change even when the effect is still on from
  // the previous item.
  particle->SetActive(false);
  particle->SetActive(true);
}
