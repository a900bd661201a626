/*
 * Stands in for a sound device by keeping time without making sound. Each voice stores a clip
 * position and the game time it was taken at, and everything else is computed from those on
 * request, so no per-frame update is needed. Because it follows game time, voices slow down and
 * stop with the time scale.
 */
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/core/App.h"

namespace platform::audio {
namespace {
// Without an App the time stays at 0, so voices do not advance.
double GameNow() { return App::Exists() ? Time::timeAsDouble() : 0.0; }
}  // namespace

struct SilentAudioBackend::Voice {
  std::shared_ptr<const AudioClip> clip;
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool paused = false;
  double position = 0;   // seconds into the clip (not wrapped) at `anchor`
  double anchor = 0;     // game time when position was taken

  // With position 2, anchor 10 and pitch 1.5, the result at time 12 is 2 + 2 * 1.5 = 5.
  double PositionAt(double now) const { return paused ? position : position + (now - anchor) * pitch; }
  double Length() const { return clip ? clip->length : 0; }
  // A looping voice is active until it is stopped. A paused one stays active as long as it was
  // paused before its end.
  bool ActiveAt(double now) const { return loop || PositionAt(now) < Length(); }
};

struct SilentAudioBackend::Voices {
  std::unordered_map<VoiceId, Voice> byId;
};

SilentAudioBackend::SilentAudioBackend() : voices_(std::make_unique<Voices>()) {}
SilentAudioBackend::~SilentAudioBackend() = default;

VoiceId SilentAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop, float pitch) {
  if (!clip) return 0;
  const double now = GameNow();
  // Finished voices are dropped here rather than every frame: nothing else needs them.
  std::erase_if(voices_->byId, [now](const auto& entry) { return !entry.second.ActiveAt(now); });
  Voice voice;
  voice.clip = std::move(clip);
  voice.gain = gain;
  voice.loop = loop;
  // Negative pitch becomes 0, which holds the voice at its start.
  voice.pitch = std::max(0.0f, pitch);
  voice.anchor = now;
  VoiceId id = NewVoiceId();
  voices_->byId.emplace(id, std::move(voice));
  return id;
}

void SilentAudioBackend::Stop(VoiceId voice) { voices_->byId.erase(voice); }

void SilentAudioBackend::SetPaused(VoiceId id, bool paused) {
  auto it = voices_->byId.find(id);
  if (it == voices_->byId.end() || it->second.paused == paused) return;
  const double now = GameNow();
  // The position must be taken before the flag changes, since PositionAt depends on it. On pausing
  // this banks the time played so far; on resuming it keeps the position, and the new anchor
  // leaves out the pause.
  it->second.position = it->second.PositionAt(now);
  it->second.anchor = now;
  it->second.paused = paused;
}

void SilentAudioBackend::SetGain(VoiceId id, float gain) {
  if (auto it = voices_->byId.find(id); it != voices_->byId.end()) it->second.gain = gain;
}

bool SilentAudioBackend::IsActive(VoiceId id) const {
  auto it = voices_->byId.find(id);
  return it != voices_->byId.end() && it->second.ActiveAt(GameNow());
}

double SilentAudioBackend::Position(VoiceId id) const {
  auto it = voices_->byId.find(id);
  if (it == voices_->byId.end()) return 0;
  const Voice& v = it->second;
  const double p = v.PositionAt(GameNow());
  const double length = v.Length();
  // Also keeps fmod from dividing by zero.
  if (length <= 0) return 0;
  return v.loop ? std::fmod(p, length) : std::min(p, length);
}

int SilentAudioBackend::ActiveVoiceCount() const {
  const double now = GameNow();
  return static_cast<int>(std::count_if(voices_->byId.begin(), voices_->byId.end(),
                                        [now](const auto& entry) { return entry.second.ActiveAt(now); }));
}

float SilentAudioBackend::Gain(VoiceId id) const {
  auto it = voices_->byId.find(id);
  return it == voices_->byId.end() ? 0 : it->second.gain;
}

}  // namespace platform::audio
