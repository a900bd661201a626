#include "truck/BackLights.h"

#include "platform/ui/Image.h"

void BackLights::Awake() { ApplyAlpha(); }

// Again at the first run: a builder sets the opacity after the component has woken.
void BackLights::ApplyAlpha() {
  _images.clear();
  for (platform::ui::Image* image : GetComponentsInChildren<platform::ui::Image>(true)) {
    image->SetAlpha(_alpha);
    _images.emplace_back(image);
  }
}

void BackLights::Start() {
  ApplyAlpha();
  if (_animateOnStart) Animate();
}

void BackLights::Animate() {
  _anim.Kill();
  platform::Transform* t = transform();
  const float turn = _clockwise ? -180.0f : 180.0f;
  // Each loop goes on from where the last one ended, so the rays never jump back.
  _anim = platform::Tweens::To(
              this, [t] { return t->localEulerAngles().z; },
              [t](float z) {
                platform::Vec3 e = t->localEulerAngles();
                t->SetLocalEulerAngles({e.x, e.y, z});
              },
              t->localEulerAngles().z + turn, _loopDuration)
              .SetEase(platform::Ease::Linear)
              .SetLoops(-1, platform::LoopType::Incremental);
}

void BackLights::Pause() {
  if (_anim.IsActive()) _anim.Pause();
}

void BackLights::Resume() {
  if (_anim.IsActive()) _anim.Play();
}
