/*
 * Plays one clip at a time through the current backend and keeps the voice id it returns, where 0
 * means no voice. Volume and group gain are multiplied here and handed over as one number, at Play
 * and again whenever either changes. A voice may end by itself while its id is still held, so
 * state queries ask the backend as well.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace platform::audio {

AudioSource::~AudioSource() {
  if (voice_) Backend().Stop(voice_);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves it playing.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain();
}

void AudioSource::SetOutputGroup(std::string group) {
  outputGroup_ = std::move(group);
  ApplyGain();
}

float AudioSource::effectiveGain() const { return volume_ * AudioMixer::Default().GroupGain(outputGroup_); }

void AudioSource::ApplyGain() {
  appliedMixerVersion_ = AudioMixer::Default().version();
  if (voice_) Backend().SetGain(voice_, effectiveGain());
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warning(fmt::format("Audio: the player on {} is disabled and cannot play", gameObject()->name()));
    return;
  }
  // A restart replaces the old voice. It happens before the clip check, whereas a disabled player
  // returned earlier.
  Stop();
  if (!clip_) {
    log::Warning(fmt::format("Audio: the player on {} has no clip to play", gameObject()->name()));
    return;
  }
  appliedMixerVersion_ = AudioMixer::Default().version();
  // Loop and pitch are handed over only here, so changing them affects the next Play.
  voice_ = Backend().Play(clip_, effectiveGain(), loop_, pitch_);
}

void AudioSource::Stop() {
  if (voice_) Backend().Stop(voice_);
  voice_ = 0;
  paused_ = false;
}

void AudioSource::Pause() {
  if (!backendActive() || paused_) return;
  paused_ = true;
  Backend().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  // Cleared even when the voice is gone, so that a stale pause does not linger.
  paused_ = false;
  if (backendActive()) Backend().SetPaused(voice_, false);
}

bool AudioSource::backendActive() const { return voice_ != 0 && Backend().IsActive(voice_); }

bool AudioSource::isPlaying() const { return !paused_ && backendActive(); }

float AudioSource::time() const { return backendActive() ? static_cast<float>(Backend().Position(voice_)) : 0.0f; }

void AudioSource::Update() {
  // The mixer changed since the gain was last given: the group's volume moved.
  if (voice_ && appliedMixerVersion_ != AudioMixer::Default().version()) ApplyGain();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace platform::audio
