#pragma once
// Light rays that turn behind a food: half a turn per loop, forever.
#include <vector>

#include "platform/core/Engine.h"

namespace platform::ui {
class Image;
}

class BackLights : public platform::Component {
 public:
  // Editor settings.
  float _alpha = 1;
  bool _animateOnStart = true;
  float _loopDuration = 2;
  bool _clockwise = true;

  void Awake() override;
  void Start() override;
  void Animate();
  void Pause();
  void Resume();

  const platform::Tween& anim() const { return _anim; }

 private:
  void ApplyAlpha();

  std::vector<platform::ObjectRef<platform::ui::Image>> _images;
  platform::Tween _anim;
};
