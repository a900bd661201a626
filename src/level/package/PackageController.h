#pragma once
// The paper bag's model: its animation controller ("animate", "creation"), its particle effect and
// the pose it returns to at each level load.
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/render/Geometry.h"

namespace platform::anim {
class Animator;
}
namespace platform::render {
class Camera;
class SpriteRenderer;
}  // namespace platform::render

class PackageController : public platform::Component {
 public:
  // Far longer than the creation clip: a clip that has not put the bag back by then never will.
  static constexpr float kLongestCreationSeconds = 3;

  // Editor settings.
  platform::ObjectRef<platform::GameObject> _orderDroppedParticle;

  void OnInject();

  platform::Rect getScreenRect() const;
  void OrderDropped();
  void AnimateCreation();
  void ResetTransform();
  // Called by animation events of the bag's clips: the particle restart, and the return of a new bag
  // to the pose recorded at injection (the "creation" clip starts with it).
  void EnableOrderDroppedParticle();
  void PlaceOnCounter();
  // Into a customer's hands (`holder`): from then on the bag stands at the carrier's depth and is
  // layered with the customers by depth, behind the register and the counter, where it was drawn
  // over everything on the counter. It looks the same size and in the same place at the handover.
  void TakenBy(platform::Transform* holder);

  platform::render::SpriteRenderer* packageRenderer() const { return _renderer.get(); }
  platform::anim::Animator* animator() const { return _animator.get(); }

  static void RegisterAnimationEvents();

 private:
  platform::render::Camera* camera() const;

  platform::ObjectRef<platform::render::SpriteRenderer> _renderer;
  platform::ObjectRef<platform::anim::Animator> _animator;
  mutable platform::ObjectRef<platform::render::Camera> _camera;
  platform::Vec3 _initialPositon{0, 0, 0};
  platform::Quat _initialRotation;
  platform::Vec3 _initialScale{1, 1, 1};
  int _counterSortingOrder = 0;
  std::uint64_t _creation = 0;
  bool _onCounter = true;
};
