/*
 * Plays decoded clips through SDL_mixer, giving each mixer channel one slot that holds what the
 * channel plays and when it started. Open silences stderr, opens the device, reads back its real
 * format and hooks the limiter in before the slots are made. Play picks a free slot, resamples if
 * the pitch asks for it, and returns a voice id; the other calls turn that id back into a channel
 * through ChannelOf, and treat an ended voice as absent. The mixer holds raw pointers into the
 * slots and the post-mix state, so teardown stops the mixer before freeing them.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MasterLimiter.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/log/Log.h"

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform::audio {
namespace {

// ALSA's library prints its own lines straight to stderr while SDL looks for a device ("ALSA lib
// ... cannot find card '0'", eight of them on a machine without sound) before the one warning the
// game gives. They are kept off the terminal while the device opens.
class QuietStderr {
 public:
  // The redirection covers the whole process: whatever another thread writes to stderr meanwhile
  // is lost too. Flushing first sends text already buffered to the real stderr.
  QuietStderr() {
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only when the old descriptor was saved, since otherwise stderr could not be
    // brought back.
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
#endif
  }
  ~QuietStderr() {
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    if (saved_ < 0) return;
    // Flushes while still redirected, so text buffered during the quiet spell does not surface
    // after the restore.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
#endif
  }
  // A copy would restore and close the same saved descriptor twice.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

constexpr int kInitialChannels = 16;

// SDL_mixer has no pitch: a voice with pitch != 1 plays a copy resampled by linear interpolation.
template <class Sample>
void ResampleFrames(const std::uint8_t* in, size_t inFrames, int channels, float pitch, std::vector<std::uint8_t>& out) {
  // Pitch 2 turns 1000 frames into 500, pitch 0.5 into 2000. With no input frames, or a pitch
  // above the frame count, the result is empty and the loop, whose inFrames - 1 needs at least one
  // frame, never runs.
  const size_t outFrames = static_cast<size_t>(static_cast<double>(inFrames) / pitch);
  out.resize(outFrames * static_cast<size_t>(channels) * sizeof(Sample));
  const auto* src = reinterpret_cast<const Sample*>(in);
  auto* dst = reinterpret_cast<Sample*>(out.data());
  const auto ch = static_cast<size_t>(channels);
  for (size_t f = 0; f < outFrames; ++f) {
    // At pitch 1.5, output frame 1 reads position 1.5, an even blend of input frames 1 and 2. The
    // clamps make positions past the last frame repeat that frame.
    const double at = static_cast<double>(f) * pitch;
    const size_t i0 = std::min(static_cast<size_t>(at), inFrames - 1);
    const size_t i1 = std::min(i0 + 1, inFrames - 1);
    const double t = at - static_cast<double>(i0);
    for (size_t c = 0; c < ch; ++c) {
      const double v = static_cast<double>(src[i0 * ch + c]) * (1 - t) + static_cast<double>(src[i1 * ch + c]) * t;
      dst[f * ch + c] = static_cast<Sample>(v);
    }
  }
}

// Returns false, leaving out untouched, for an empty clip or a sample format other than the three
// listed. True can still come with an empty out, so the caller checks for that.
bool Resample(const AudioClip& clip, float pitch, std::vector<std::uint8_t>& out) {
  const int frameBytes = clip.sampleFormat.BytesPerFrame();
  if (frameBytes <= 0 || clip.samples.empty()) return false;
  const size_t frames = clip.samples.size() / static_cast<size_t>(frameBytes);
  const int channels = clip.sampleFormat.channels;
  switch (clip.sampleFormat.format) {
    case AUDIO_S16SYS: ResampleFrames<std::int16_t>(clip.samples.data(), frames, channels, pitch, out); return true;
    case AUDIO_S32SYS: ResampleFrames<std::int32_t>(clip.samples.data(), frames, channels, pitch, out); return true;
    case AUDIO_F32SYS: ResampleFrames<float>(clip.samples.data(), frames, channels, pitch, out); return true;
    default: return false;
  }
}

// Every voice is mixed with the limiter's headroom in hand; the post-mix hook gives it back.
int MixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * kMixHeadroom * MIX_MAX_VOLUME));
}

// The device's mixed block, on the audio thread: limited in floats, written back as it came.
struct PostMix {
  MasterLimiter limiter;
  SampleFormat format;
  std::vector<float> scratch;
};

void LimitBlock(void* user, Uint8* stream, int bytes) {
  auto& post = *static_cast<PostMix*>(user);
  const int channels = std::max(post.format.channels, 1);
  if (post.format.format == AUDIO_F32SYS) {
    auto* samples = reinterpret_cast<float*>(stream);
    post.limiter.Process(samples, static_cast<size_t>(bytes) / sizeof(float) / static_cast<size_t>(channels), channels);
    return;
  }
  // Blocks in formats other than float and 16-bit pass through unchanged.
  if (post.format.format != AUDIO_S16SYS) return;
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const size_t count = static_cast<size_t>(bytes) / sizeof(std::int16_t);
  post.scratch.resize(count);
  for (size_t i = 0; i < count; ++i) post.scratch[i] = static_cast<float>(samples[i]) / 32768.0f;
  post.limiter.Process(post.scratch.data(), count / static_cast<size_t>(channels), channels);
  // A full-scale 1.0 scales to 32768, one above the 16-bit maximum, so the clamp to 32767 keeps
  // the cast from overflowing.
  for (size_t i = 0; i < count; ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(post.scratch[i] * 32768.0f, -32768.0f, 32767.0f)));
}

}  // namespace

// Slot index equals mixer channel number. A slot keeps its clip and voice id after the sound ends,
// until Play reuses the channel.
struct SdlMixerAudioBackend::Channels {
  struct Slot {
    VoiceId voice = 0;
    // Keeps the samples alive while the mixer reads them, even if the caller drops the clip.
    std::shared_ptr<const AudioClip> clip;
    std::vector<std::uint8_t> resampled;
    Mix_Chunk chunk{};
    bool loop = false;
    float pitch = 1;
    // Times are SDL ticks in milliseconds; Position derives the playback place from them.
    Uint64 started = 0;
    Uint64 pausedAt = 0;
    Uint64 pausedTotal = 0;
    bool paused = false;
  };
  // One slot per mixer channel; the chunk lives in the slot, so it stays put while the channel plays.
  std::vector<std::unique_ptr<Slot>> slots;
  SampleFormat format;
  bool warnedFormat = false;
  std::unique_ptr<PostMix> postMix;

  // Idle slots carry voice 0, so 0 must be turned away before the search. A finished voice's id
  // stays in its slot, which is why a match also has to be playing; SDL_mixer counts a paused
  // channel as playing.
  int ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (size_t c = 0; c < slots.size(); ++c)
      if (slots[c]->voice == voice) return Mixer()->Playing(static_cast<int>(c)) ? static_cast<int>(c) : -1;
    return -1;
  }

  // When all channels are busy the count doubles: 16 becomes 32 and channel 16 is returned. Slots
  // are held by pointer, so growing the vector does not move chunks in use.
  int FreeChannel() {
    for (size_t c = 0; c < slots.size(); ++c)
      if (!Mixer()->Playing(static_cast<int>(c))) return static_cast<int>(c);
    const size_t grown = slots.size() * 2;
    Mixer()->AllocateChannels(static_cast<int>(grown));
    const size_t first = slots.size();
    while (slots.size() < grown) slots.push_back(std::make_unique<Slot>());
    return static_cast<int>(first);
  }
};

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string& error) {
  QuietStderr quiet;
  if (!LoadMixer(&error)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mixer()->Init(MIX_INIT_OGG);
  if (Mixer()->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 1024) != 0) {
    // The message is copied out before Quit, which could replace it.
    error = Mix_GetError();
    Mixer()->Quit();
    // Quitting the audio subsystem waits for SDL's device-watching thread (about 0.1 s), which would
    // hold up the first frame; it is released with the rest of SDL at exit.
    return nullptr;
  }
  std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may settle on another rate or channel count than requested, so Play and the limiter
  // go by the queried values.
  Mixer()->QuerySpec(&frequency, &format, &channels);
  backend->channels_->format = {format, frequency, channels};
  backend->channels_->postMix = std::make_unique<PostMix>(PostMix{MasterLimiter(frequency), {format, frequency, channels}, {}});
  Mixer()->SetPostMix(LimitBlock, backend->channels_->postMix.get());
  Mixer()->AllocateChannels(kInitialChannels);
  for (int c = 0; c < kInitialChannels; ++c) backend->channels_->slots.push_back(std::make_unique<Channels::Slot>());
  SetDecodeForDevice(true);
  return backend;
}

SdlMixerAudioBackend::SdlMixerAudioBackend() : channels_(std::make_unique<Channels>()) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  SetDecodeForDevice(false);
  // Halt before the slots (and the samples they point into) go.
  Mixer()->HaltChannel(-1);
  // The hook points at the PostMix inside channels_, so it is removed before that is freed.
  Mixer()->SetPostMix(nullptr, nullptr);
  Mixer()->CloseAudio();
  channels_.reset();
  Mixer()->Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns 0 when nothing was started. Gain is limited to 0..1 by MixVolume, and pitch has a floor
// of 0.01, which avoids dividing by zero and caps a resampled copy at 100 times the clip's frames.
VoiceId SdlMixerAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop, float pitch) {
  if (!clip || clip->samples.empty()) return 0;
  const SampleFormat& f = clip->sampleFormat;
  if (f.format != channels_->format.format || f.frequency != channels_->format.frequency ||
      f.channels != channels_->format.channels) {
    if (!channels_->warnedFormat)
      log::Warning(fmt::format("Audio: clip \"{}\" was decoded for another device format; it plays silently", clip->name));
    channels_->warnedFormat = true;
    return 0;
  }
  const int channel = channels_->FreeChannel();
  Channels::Slot& slot = *channels_->slots[static_cast<size_t>(channel)];
  slot.resampled.clear();
  const std::vector<std::uint8_t>* samples = &clip->samples;
  pitch = std::max(pitch, 0.01f);
  if (std::fabs(pitch - 1.0f) > 1e-4f) {
    // If the format cannot be resampled the clip plays at its own speed, and pitch becomes 1 so
    // that Position matches what is heard.
    if (Resample(*clip, pitch, slot.resampled)) samples = &slot.resampled;
    else pitch = 1;
  }
  if (samples->empty()) return 0;
  // Moving the pointer does not move the clip, so samples stays valid.
  slot.clip = std::move(clip);
  slot.chunk = Mix_Chunk{};
  // Marks the buffer as not owned by SDL_mixer; the clip or the slot frees it.
  slot.chunk.allocated = 0;
  slot.chunk.abuf = const_cast<Uint8*>(samples->data());
  slot.chunk.alen = static_cast<Uint32>(samples->size());
  // The chunk stays at full volume; gain goes on the channel, where SetGain can change it during
  // play.
  slot.chunk.volume = MIX_MAX_VOLUME;
  slot.loop = loop;
  slot.pitch = pitch;
  slot.paused = false;
  slot.pausedTotal = 0;
  Mixer()->Volume(channel, MixVolume(gain));
  // A loop count of -1 repeats without end and 0 plays once; the last -1 sets no time limit.
  if (Mixer()->PlayChannelTimed(channel, &slot.chunk, loop ? -1 : 0, -1) < 0) {
    log::Warning(fmt::format("Audio: cannot play \"{}\": {}", slot.clip->name, Mix_GetError()));
    slot.voice = 0;
    return 0;
  }
  slot.started = SDL_GetTicks64();
  slot.voice = NewVoiceId();
  return slot.voice;
}

void SdlMixerAudioBackend::Stop(VoiceId voice) {
  const int channel = channels_->ChannelOf(voice);
  if (channel >= 0) Mixer()->HaltChannel(channel);
}

void SdlMixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
  const int channel = channels_->ChannelOf(voice);
  if (channel < 0) return;
  Channels::Slot& slot = *channels_->slots[static_cast<size_t>(channel)];
  // A repeated pause would move pausedAt forward, and a repeated resume would add the same pause
  // twice.
  if (slot.paused == paused) return;
  slot.paused = paused;
  if (paused) {
    slot.pausedAt = SDL_GetTicks64();
    Mixer()->Pause(channel);
  } else {
    slot.pausedTotal += SDL_GetTicks64() - slot.pausedAt;
    Mixer()->Resume(channel);
  }
}

void SdlMixerAudioBackend::SetGain(VoiceId voice, float gain) {
  const int channel = channels_->ChannelOf(voice);
  if (channel >= 0) Mixer()->Volume(channel, MixVolume(gain));
}

bool SdlMixerAudioBackend::IsActive(VoiceId voice) const { return channels_->ChannelOf(voice) >= 0; }

// Place within the clip in seconds, from elapsed time less pauses, times pitch. Started at 1000,
// paused for 500, now 3500, pitch 1.5: 2000 ms gives 3.0 s; in a 2 s clip that is 1.0 when looping
// and 2.0 when not. While paused, the clock stands at pausedAt.
double SdlMixerAudioBackend::Position(VoiceId voice) const {
  const int channel = channels_->ChannelOf(voice);
  if (channel < 0) return 0;
  const Channels::Slot& slot = *channels_->slots[static_cast<size_t>(channel)];
  const Uint64 now = slot.paused ? slot.pausedAt : SDL_GetTicks64();
  const double seconds = static_cast<double>(now - slot.started - slot.pausedTotal) / 1000.0 * slot.pitch;
  const double length = slot.clip->length;
  if (length <= 0) return 0;
  return slot.loop ? std::fmod(seconds, length) : std::min(seconds, length);
}

// Passing -1 counts the playing channels, paused ones included.
int SdlMixerAudioBackend::ActiveVoiceCount() const { return Mixer()->Playing(-1); }

}  // namespace platform::audio
