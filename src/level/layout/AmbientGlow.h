#pragma once
// A room's one bit of life: a soft light over a lamp, a sign or a window that breathes slowly
// (its opacity swings about a base on a sine). One sprite and one multiply a frame.
#include "platform/core/Engine.h"

class AmbientGlow : public platform::Component {
 public:
  // Editor settings.
  platform::Color _tint{1, 1, 1, 1};
  float _baseAlpha = 0.3f;
  float _swing = 0.2f;
  float _period = 2.6f;  // seconds of one breath
  float _phase = 0;      // share of a period this light is ahead

  // The opacity at a time (seconds).
  float AlphaAt(double seconds) const;

  void Update() override;
};
