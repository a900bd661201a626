#include "frame/Extensions.h"

#include "frame/Util.h"

void Extensions::InvokeWithDelay(platform::Component* host, float delay, std::function<void()> target) {
  if (host) host->StartRoutine(Util::DelayedExecutionCoroutine(delay, std::move(target)));
}

void Extensions::InvokeNextFrame(platform::Component* host, std::function<void()> target) {
  if (host) host->StartRoutine(Util::NextFrameCoroutine(std::move(target)));
}

namespace {

constexpr float kArrivalDistance = 0.01f;

platform::Routine MoveTo(platform::ObjectRef<platform::Transform> ref, platform::Vec3 target, float duration,
                         std::function<void()> callback, bool local) {
  platform::Transform* t = ref.get();
  if (!t) co_return;
  auto current = [&] { return local ? t->localPosition() : t->position(); };
  auto place = [&](platform::Vec3 p) {
    if (local)
      t->SetLocalPosition(p);
    else
      t->SetPosition(p);
  };
  const platform::Vec3 start = current();
  float elapsed = 0;
  while (platform::Vec3::Distance(current(), target) > kArrivalDistance) {
    elapsed += platform::Time::deltaTime();
    float fraction = duration > 0 ? platform::Clamp01(elapsed / duration) : 1.0f;
    place(platform::Vec3::Lerp(start, target, fraction));
    co_await platform::NextFrame();
    t = ref.get();
    if (!t) co_return;
  }
  place(target);
  if (callback) callback();
}

}  // namespace

platform::Routine Extensions::animateToPosition(platform::Transform* transform, platform::Vec3 target, float duration,
                                                std::function<void()> callback) {
  return MoveTo(transform, target, duration, std::move(callback), false);
}

platform::Routine Extensions::animateToLocalPosition(platform::Transform* transform, platform::Vec3 target,
                                                     float duration, std::function<void()> callback) {
  return MoveTo(transform, target, duration, std::move(callback), true);
}
