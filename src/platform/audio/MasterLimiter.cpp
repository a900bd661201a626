#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {
namespace {
constexpr float kLimiterReleaseSeconds = 0.12f;
constexpr float kSoftClipKnee = 0.8f;  // share of the ceiling below which the soft clip is a straight line
}  // namespace

MasterLimiter::MasterLimiter(int sampleRate)
    : release_(1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

float SoftClip(float x, float ceiling) {
  const float knee = kSoftClipKnee * ceiling;
  const float a = std::fabs(x);
  if (a <= knee) return x;
  // Above the knee the rest of the way to the ceiling is approached exponentially.
  const float room = ceiling - knee;
  const float bent = knee + room * (1.0f - std::exp(-(a - knee) / room));
  return std::copysign(bent, x);
}

void MasterLimiter::Process(float* samples, std::size_t frames, int channels) {
  if (channels <= 0) return;
  const float makeup = 1.0f / kMixHeadroom;
  // The limiter holds the peaks at the knee; the soft clip rounds off the rest.
  const float target = kSoftClipKnee * kLimiterCeiling;
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * static_cast<std::size_t>(channels);
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c] * makeup));
    gain_ += (1.0f - gain_) * release_;
    if (peak * gain_ > target) gain_ = target / peak;
    for (int c = 0; c < channels; ++c) frame[c] = SoftClip(frame[c] * makeup * gain_, kLimiterCeiling);
  }
}

}  // namespace platform::audio
