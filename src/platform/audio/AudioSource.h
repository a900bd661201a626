#pragma once
// A player on a game object: one clip at a time, with volume, looping, pitch and an output group of
// the default mixer. It plays through the backend chosen at start; with the silent backend it is
// "playing" for the clip's length at its pitch, counted in game time.
//
//   auto* source = object->AddComponent<audio::AudioSource>();
//   source->SetClip(clip);
//   source->SetOutputGroup("Effects");
//   source->Play();
//
// Disabling the player, deactivating or destroying its object stops it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform::audio {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A new clip stops the one playing.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0 to 1
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Applies from the next Play (SDL_mixer cannot bend a sound that is already playing).
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch < 0 ? 0 : pitch; }
  // A group of the default mixer ("Master", "Music", "Effects"); empty or unknown: Master.
  const std::string& outputGroup() const { return outputGroup_; }
  void SetOutputGroup(std::string group);

  // From the start; a player that is disabled or has no clip does not start (one warning line).
  void Play();
  void Stop();
  void Pause();
  void UnPause();

  // Sounding now: started, not paused, not stopped, not finished.
  bool isPlaying() const;
  bool isPaused() const { return paused_ && backendActive(); }
  // Seconds into the clip.
  float time() const;
  // Volume times the group's gain: what the listener hears, 0 to 1.
  float effectiveGain() const;
  VoiceId voice() const { return voice_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool backendActive() const;
  void ApplyGain();

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  float pitch_ = 1;
  std::string outputGroup_;
  VoiceId voice_ = 0;
  bool paused_ = false;
  std::uint64_t appliedMixerVersion_ = 0;
};

}  // namespace platform::audio
