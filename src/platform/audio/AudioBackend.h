#pragma once
// Where players' sounds go. The SDL_mixer backend plays them on the sound device; the silent one,
// for headless runs or machines without a device, plays nothing but keeps time on game time, so a
// voice is active for its clip's length at its pitch (or until stopped, when looping).
//
//   audio::StartAudio(audio::BackendChoice::Automatic, options.headless);
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace platform::audio {

// 0 is no voice. A voice id is never reused, so a stale id reads as finished.
using VoiceId = std::uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  // Starts a clip; gain is linear (0 silent, 1 full). Returns 0 when nothing could start.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop, float pitch) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  // Started, not stopped, and (unless looping) not yet at its end; a paused voice is still active.
  virtual bool IsActive(VoiceId voice) const = 0;
  // Seconds into the clip (wrapped when looping).
  virtual double Position(VoiceId voice) const = 0;
  virtual int ActiveVoiceCount() const = 0;

 protected:
  // Unique across every backend of the run, so a player's id from a replaced backend stays dead.
  static VoiceId NewVoiceId();
};

class SilentAudioBackend final : public AudioBackend {
 public:
  SilentAudioBackend();
  ~SilentAudioBackend() override;
  std::string_view name() const override { return "silent"; }
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop, float pitch) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsActive(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  int ActiveVoiceCount() const override;
  // The gain a voice was last given (tests read what would be heard).
  float Gain(VoiceId voice) const;

 private:
  struct Voice;
  struct Voices;
  std::unique_ptr<Voices> voices_;
};

class SdlMixerAudioBackend final : public AudioBackend {
 public:
  // Opens the default sound device; nullptr (with the reason in `error`) when none opens.
  static std::unique_ptr<SdlMixerAudioBackend> Open(std::string& error);
  ~SdlMixerAudioBackend() override;
  std::string_view name() const override { return "SDL_mixer"; }
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop, float pitch) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsActive(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  int ActiveVoiceCount() const override;

 private:
  SdlMixerAudioBackend();
  struct Channels;
  std::unique_ptr<Channels> channels_;
};

// The offline mix behind StartOfflineMix; nullptr, with the reason in `error`, when it cannot start.
std::unique_ptr<AudioBackend> OpenOfflineMixBackend(const std::string& prefix, std::string& error);

enum class BackendChoice { Automatic, Silent, SdlMixer };

// Chooses the backend at start: silent when asked or headless, else SDL_mixer, falling back to
// silent (with one line) when no device opens. Replaces a backend started before.
AudioBackend& StartAudio(BackendChoice choice, bool headless = false);
// A headless run's sound mixed in game time, as the device would (headroom, limiter), into
// `prefix`.wav, with 100 ms loudness blocks of the music and the effects in `prefix`.csv. Falls back
// to silent (with one line) when SDL_mixer cannot decode.
AudioBackend& StartOfflineMix(const std::string& prefix);
// Closes the device; players started afterwards go to a silent backend.
void StopAudio();
// The backend in use; silent when StartAudio has not run.
AudioBackend& Backend();

}  // namespace platform::audio
