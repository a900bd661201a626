#pragma once
// The last stage of the mix: voices are mixed with kMixHeadroom of gain in hand, so that a pile of
// overlapping sounds stays inside the sample range while it is summed; the limiter gives that gain
// back and holds every peak under kLimiterCeiling (instant attack, smooth release), with a soft knee
// for what gets past. The device's post-mix hook and the offline mix both run the same one.
//
//   MasterLimiter limiter(44100);
//   limiter.Process(frames, frameCount, channels);  // float samples, in place
#include <cstddef>

namespace platform::audio {

// What every voice's gain is multiplied by before mixing (-6 dB).
inline constexpr float kMixHeadroom = 0.5f;
// The loudest sample the limiter lets out (-1 dBFS).
inline constexpr float kLimiterCeiling = 0.891f;

class MasterLimiter {
 public:
  explicit MasterLimiter(int sampleRate);
  // Gives back the headroom and limits interleaved float frames in place.
  void Process(float* samples, std::size_t frames, int channels);
  // The gain applied to the last frame (1 when nothing was limited).
  float gain() const { return gain_; }

 private:
  float release_;  // per-frame step of the gain back towards 1
  float gain_ = 1;
};

// A soft ceiling: straight up to the knee, then bending smoothly so it never passes `ceiling`.
float SoftClip(float x, float ceiling);

}  // namespace platform::audio
