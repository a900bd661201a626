#pragma once
// Tweens: values moved over game time, with easing, loops, sequences and callbacks.
//
// Every tween on an object names that object as its target, and then dies with it:
//
//   Tweens::Scale(transform, 1.05f, 0.28f);                     // the transform is the target
//   Tweens::To(this, [this] { return alpha(); }, [this](float a) { SetAlpha(a); }, 1.0f, 0.3f);
//   Tween s = Tweens::Sequence(this);                           // the sequence is this component's
//   s.Append(Tweens::Scale(popup, 1.05f, 0.28f)).Append(Tweens::Scale(popup, 1.0f, 0.12f));
//   s.OnComplete([this] { Close(); });                          // never runs once this is destroyed
//
// A tween whose target object is destroyed ends quietly: no further update, no completion, also as a
// member of a sequence (the rest of the sequence plays on). So getters, setters and callbacks may use
// their target, and whatever lives as long as it, without checking. The forms without a target are
// for values that belong to no object.
//
// A tween is advanced once per frame by its frame time, starting with the frame it was created in.
// Its start value is read when it first advances (after its delay).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/base/Object.h"
#include "platform/core/Ease.h"

namespace platform {

class Transform;

enum class LoopType { Restart, Yoyo, Incremental };

struct Vec4 {
  float v[4] = {0, 0, 0, 0};
};

class Tween {
 public:
  Tween() = default;

  bool IsActive() const;
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }

  Tween& SetEase(Ease ease);
  Tween& SetEase(AnimationCurve curve);
  // loops = -1 repeats forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  Tween& SetTarget(Object* target);
  // Unscaled time: the tween ignores the time scale.
  Tween& SetUnscaled(bool unscaled = true);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // Ends the tween; with complete=true it first jumps to its end and completes.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  float Duration(bool includeLoops = true) const;
  float Elapsed() const;

  // Sequences only.
  Tween& Append(Tween tween);
  Tween& Join(Tween tween);
  Tween& Insert(float atPosition, Tween tween);
  Tween& AppendCallback(std::function<void()> callback);
  Tween& InsertCallback(float atPosition, std::function<void()> callback);
  Tween& AppendInterval(float seconds);

  bool operator==(const Tween&) const = default;

 private:
  friend class Tweens;
  Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

class Tweens {
 public:
  Tweens();
  ~Tweens();
  static Tweens& Current();

  // Generic tweens bound to their target: they end quietly when the target object is destroyed.
  // Prefer these; the unbound forms below are for values that belong to no object.
  static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);
  static Tween To(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                  float duration);
  static Tween To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                  float duration);
  // A sequence bound to its target.
  static Tween Sequence(Object* target);

  // Generic tweens bound to nothing.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  static Tween Sequence();

  // Transform shortcuts; the transform is the target.
  static Tween Scale(Transform* t, float end, float duration);
  static Tween Scale(Transform* t, Vec3 end, float duration);
  static Tween Move(Transform* t, Vec3 end, float duration);
  static Tween MoveX(Transform* t, float end, float duration);
  static Tween MoveY(Transform* t, float end, float duration);
  static Tween LocalMove(Transform* t, Vec3 end, float duration);
  static Tween LocalMoveX(Transform* t, float end, float duration);
  static Tween LocalMoveY(Transform* t, float end, float duration);
  // Euler angles in degrees, each axis the short way round.
  static Tween Rotate(Transform* t, Vec3 endEuler, float duration);
  static Tween LocalRotate(Transform* t, Vec3 endEuler, float duration);

  // Kills every tween whose target is this object; returns how many.
  static int KillTarget(Object* target, bool complete = false);

  void Update(float deltaTime, float unscaledDeltaTime);
  size_t activeCount() const { return active_.size(); }
  void KillAll();

 private:
  friend class Tween;
  struct Data;
  struct Entry;
  Data* Get(const Tween& t);
  const Data* Get(const Tween& t) const;
  Tween Create(bool sequence);
  static Tween MakeValueTween(int dims, std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 end,
                              float duration);
  void Advance(std::uint32_t index, float dt);
  void ApplyAt(std::uint32_t index, float time);
  void ApplyValue(Data& d, float time);
  void ApplySequence(Data& d, float time);
  bool TargetAlive(const Data& d) const;
  void Finish(std::uint32_t index, bool complete, bool quiet);
  void Release(std::uint32_t index);
  void AddChild(Tween& sequence, float position, Tween child);

  std::vector<std::unique_ptr<Data>> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> active_;
  bool updating_ = false;
};

}  // namespace platform
