// The offline mix: a headless run's voices summed in game time, as the device sums them (each voice
// at its gain times the mixing headroom, then the master limiter), written to a WAV file, with the
// K-weighted energy of the music, the one-shot effects and the looped effects (the countdown's tick)
// per 100 ms block in a CSV file, so a tool can tell the momentary loudness of each and count what
// would clip.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MasterLimiter.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/App.h"

namespace platform::audio {
namespace offline_mix {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// 4410 frames, the 100 ms of one CSV row.
constexpr int kBlockFrames = kRate / 10;
// What the levels are told apart by.
constexpr size_t kMusic = 0, kEffects = 1, kLoops = 2, kBuses = 3;

// Game time in seconds, or -1 when there is no App, which RenderTo takes as "render nothing"; so a
// backend destroyed after the App adds no more sound.
double MixClock() { return App::Exists() ? Time::timeAsDouble() : -1.0; }

// One biquad section (direct form I) per channel.
struct Biquad {
  // Coefficients are expected already divided by a0, which Step therefore leaves out. The history
  // holds two channels, so c must be 0 or 1, and the older sample has to be shifted before the
  // newer one overwrites it.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  std::array<double, 2> x1{}, x2{}, y1{}, y2{};
  double Step(int c, double x) {
    const double y = b0 * x + b1 * x1[c] + b2 * x2[c] - a1 * y1[c] - a2 * y2[c];
    x2[c] = x1[c];
    x1[c] = x;
    y2[c] = y1[c];
    y1[c] = y;
    return y;
  }
};

// The loudness meters' ear: a high shelf of about +4 dB from 1.7 kHz, then a high pass at 38 Hz.
struct KWeighting {
  Biquad shelf, highPass;
  KWeighting() {
    const double pi = 3.14159265358979323846;
    // The coefficients are worked out from the corner frequencies for kRate, since a digital
    // filter's coefficients fit one sample rate only. Changing kRate therefore moves the curve
    // along with it.
    double k = std::tan(pi * 1681.974450955533 / kRate);
    double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    shelf.b0 = (vh + vb * k / q + k * k) / a0;
    shelf.b1 = 2.0 * (k * k - vh) / a0;
    shelf.b2 = (vh - vb * k / q + k * k) / a0;
    shelf.a1 = 2.0 * (k * k - 1.0) / a0;
    shelf.a2 = (1.0 - k / q + k * k) / a0;
    k = std::tan(pi * 38.13547087602444 / kRate);
    q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    // The three add up to 0, so a constant offset in a clip counts for no loudness once the filter
    // has settled.
    highPass.b0 = 1;
    highPass.b1 = -2;
    highPass.b2 = 1;
    highPass.a1 = 2.0 * (k * k - 1.0) / a0;
    highPass.a2 = (1.0 - k / q + k * k) / a0;
  }
  double Step(int c, double x) { return highPass.Step(c, shelf.Step(c, x)); }
};

// Owns the file. The data size is unknown until the end, so a header with size 0 is written first
// and the destructor seeks back and overwrites it with the real one; both must have the same
// length (44 bytes) or the samples would be damaged.
class WavWriter {
 public:
  explicit WavWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_) WriteHeader(0);
  }
  ~WavWriter() {
    if (!file_) return;
    std::fseek(file_, 0, SEEK_SET);
    WriteHeader(bytes_);
    std::fclose(file_);
  }
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  bool ok() const { return file_ != nullptr; }
  void Write(const float* samples, size_t count) {
    if (!file_) return;
    buffer_.resize(count);
    for (size_t i = 0; i < count; ++i)
      buffer_[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * 32768.0f, -32768.0f, 32767.0f)));
    // Counts what fwrite really stored, so the sizes in the header match the file even after a
    // short write.
    bytes_ += static_cast<std::uint32_t>(std::fwrite(buffer_.data(), sizeof(std::int16_t), count, file_) * sizeof(std::int16_t));
  }

 private:
  void Put32(std::uint32_t v) { for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), file_); }
  void Put16(std::uint16_t v) { for (int i = 0; i < 2; ++i) std::fputc((v >> (8 * i)) & 0xff, file_); }
  void WriteHeader(std::uint32_t dataBytes) {
    std::fputs("RIFF", file_);
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's head make 36.
    Put32(36 + dataBytes);
    std::fputs("WAVEfmt ", file_);
    Put32(16);
    Put16(1);
    Put16(kChannels);
    Put32(kRate);
    Put32(kRate * kChannels * 2);
    Put16(kChannels * 2);
    Put16(16);
    std::fputs("data", file_);
    Put32(dataBytes);
  }
  std::FILE* file_;
  std::uint32_t bytes_ = 0;
  std::vector<std::int16_t> buffer_;
};

// Rendering is driven by calls, not by a thread: each voice operation first renders up to the
// present game time with the old state, then makes its change. A change thus lands at its moment
// in the file, and whatever happened since the last call is still mixed as it was.
class OfflineMixBackend final : public AudioBackend {
 public:
  OfflineMixBackend(const std::string& prefix, std::FILE* levels)
      : wav_(prefix + ".wav"), levels_(levels), limiter_(kRate) {
    std::fputs("seconds,music_energy,effects_energy,loop_energy,master_peak,over_headroom_frames,clipped_frames\n", levels_);
  }
  ~OfflineMixBackend() override {
    // The tail up to now is rendered first, then the last, shorter block is written while levels_
    // is still open. Decoding for the device is switched off before the audio is closed, as
    // decoders use the open device.
    RenderTo(MixClock());
    if (blockFrames_ > 0) FlushBlock();
    std::fclose(levels_);
    SetDecodeForDevice(false);
    Mixer()->CloseAudio();
    Mixer()->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool ok() const { return wav_.ok(); }
  std::string_view name() const override { return "offline mix"; }

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop, float pitch) override {
    CatchUp();
    if (!clip) return 0;
    Voice v;
    // The name decides before the loop flag, so a looping "Episode_" clip still counts as music.
    v.bus = clip->name.rfind("Episode_", 0) == 0 ? kMusic : loop ? kLoops : kEffects;
    v.clip = std::move(clip);
    v.gain = gain;
    v.loop = loop;
    // At pitch 0 the position would never advance and a clip that does not loop would never end.
    v.pitch = std::max(pitch, 0.01f);
    const VoiceId id = NewVoiceId();
    voices_.emplace(id, std::move(v));
    return id;
  }
  void Stop(VoiceId voice) override {
    CatchUp();
    voices_.erase(voice);
  }
  void SetPaused(VoiceId voice, bool paused) override {
    CatchUp();
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
  }
  void SetGain(VoiceId voice, float gain) override {
    CatchUp();
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
  }
  bool IsActive(VoiceId voice) const override {
    CatchUp();
    return voices_.count(voice) > 0;
  }
  double Position(VoiceId voice) const override {
    CatchUp();
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    // A looping voice's position is wrapped only when its next frame is mixed, so it can stand at
    // or past the end here; the remainder brings it back into the clip.
    const double length = static_cast<double>(it->second.Frames());
    return length > 0 ? std::fmod(it->second.position, length) / kRate : 0;
  }
  int ActiveVoiceCount() const override {
    CatchUp();
    return static_cast<int>(voices_.size());
  }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    size_t bus = kEffects;
    double position = 0;  // frames into the clip
    size_t Frames() const { return clip->samples.size() / (sizeof(std::int16_t) * kChannels); }
    // Adds `frames` frames of this voice into `out`; false once a clip that does not loop has ended.
    bool MixInto(float* out, size_t frames) {
      const size_t length = Frames();
      // A clip without samples is dropped at the next rendered chunk, even when looping; this also
      // keeps the remainder below from dividing by 0.
      if (length == 0) return false;
      const auto* s = reinterpret_cast<const std::int16_t*>(clip->samples.data());
      const float scale = gain / 32768.0f;
      for (size_t f = 0; f < frames; ++f) {
        if (position >= static_cast<double>(length)) {
          if (!loop) return false;
          position = std::fmod(position, static_cast<double>(length));
        }
        const size_t i0 = static_cast<size_t>(position);
        // The neighbour of the last frame is the first one when looping, so the seam is
        // interpolated too; otherwise the last frame is its own neighbour, which avoids reading
        // past the samples. At position 1.5 the output is halfway between frames 1 and 2.
        const size_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
        const float t = static_cast<float>(position - static_cast<double>(i0));
        for (int c = 0; c < kChannels; ++c) {
          const float a = s[i0 * kChannels + c], b = s[i1 * kChannels + c];
          out[f * kChannels + c] += (a + (b - a) * t) * scale;
        }
        position += pitch;
      }
      return loop || position < static_cast<double>(length);
    }
  };

  // Even the const queries must render, because a finished voice leaves voices_ only in
  // RenderChunk; without this IsActive would report it as still playing.
  void CatchUp() const { const_cast<OfflineMixBackend*>(this)->RenderTo(MixClock()); }

  void RenderTo(double now) {
    if (now < 0) return;
    // The target is an absolute frame count, so rounding does not build up over calls. From the
    // start, 0.1 s gives 4410 frames, rendered as 2048, 2048 and 314. Because rendered_ starts at
    // 0, time that passed before the first voice becomes silence and the file stays aligned with
    // game time.
    const auto target = static_cast<long long>(std::llround(now * kRate));
    while (rendered_ < target) {
      const size_t frames = static_cast<size_t>(std::min<long long>(target - rendered_, 2048));
      RenderChunk(frames);
      rendered_ += static_cast<long long>(frames);
    }
  }

  void RenderChunk(size_t frames) {
    for (auto& bus : buses_) bus.assign(frames * kChannels, 0.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voice& v = it->second;
      // A paused voice skips MixInto, so its position stands still and it stays in the map.
      const bool going = v.paused || v.MixInto(buses_[v.bus].data(), frames);
      it = going ? std::next(it) : voices_.erase(it);
    }
    master_.resize(frames * kChannels);
    for (size_t f = 0; f < frames; ++f) {
      bool over = false;
      for (int c = 0; c < kChannels; ++c) {
        const size_t i = f * kChannels + c;
        master_[i] = (buses_[kMusic][i] + buses_[kEffects][i] + buses_[kLoops][i]) * kMixHeadroom;
        // Measured before the limiter, unlike the peak and clipped counts below, which see the
        // finished output. A frame counts once, however many of its channels are over.
        over = over || std::fabs(master_[i]) > 1.0f;
      }
      overHeadroom_ += over ? 1 : 0;
    }
    limiter_.Process(master_.data(), frames, kChannels);
    wav_.Write(master_.data(), master_.size());
    for (size_t f = 0; f < frames; ++f) {
      bool clipped = false;
      for (int c = 0; c < kChannels; ++c) {
        const size_t i = f * kChannels + c;
        for (size_t b = 0; b < kBuses; ++b) {
          // The meters hear the buses before headroom and limiter, so the energies show the voices
          // at their own gains. Each bus has its own filters because they carry memory from chunk
          // to chunk.
          const double heard = ears_[b].Step(c, buses_[b][i]);
          energy_[b] += heard * heard;
        }
        peak_ = std::max(peak_, std::fabs(master_[i]));
        clipped = clipped || std::fabs(master_[i]) >= 1.0f;
      }
      clipped_ += clipped ? 1 : 0;
      if (++blockFrames_ == kBlockFrames) FlushBlock();
    }
  }

  // Energy per block: the sum over both channels of the mean square, as loudness adds channels.
  void FlushBlock() {
    // Divides by the frames really gathered, so the short last block is not understated.
    const double n = blockFrames_;
    std::fprintf(levels_, "%.1f,%.9g,%.9g,%.9g,%.4f,%lld,%lld\n", static_cast<double>(block_) / 10.0,
                 energy_[kMusic] / n, energy_[kEffects] / n, energy_[kLoops] / n, peak_, overHeadroom_, clipped_);
    ++block_;
    blockFrames_ = 0;
    energy_ = {};
    peak_ = 0;
    overHeadroom_ = clipped_ = 0;
  }

  WavWriter wav_;
  std::FILE* levels_;
  MasterLimiter limiter_;
  std::array<KWeighting, kBuses> ears_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::array<std::vector<float>, kBuses> buses_;
  std::vector<float> master_;
  long long rendered_ = 0;
  long long block_ = 0;
  int blockFrames_ = 0;
  std::array<double, kBuses> energy_{};
  float peak_ = 0;
  long long overHeadroom_ = 0, clipped_ = 0;
};

}  // namespace
}  // namespace offline_mix

std::unique_ptr<AudioBackend> OpenOfflineMixBackend(const std::string& prefix, std::string& error) {
  if (!LoadMixer(&error)) return nullptr;
  // The clips are decoded by SDL_mixer for a device that plays nothing; the mixing is ours.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mixer()->Init(MIX_INIT_OGG);
  using offline_mix::kChannels;
  using offline_mix::kRate;
  if (Mixer()->OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) != 0) {
    // Mix_GetError is a macro for SDL_GetError, so it needs no entry in the loaded table.
    error = Mix_GetError();
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mixer()->QuerySpec(&frequency, &format, &channels);
  // The samples are later read as 16-bit stereo at kRate without conversion, so a decoder in
  // another format is refused here.
  if (frequency != kRate || format != AUDIO_S16SYS || channels != kChannels) {
    error = fmt::format("the decoder opened at {} Hz, {} channels, format {:#x}", frequency, channels, format);
    Mixer()->CloseAudio();
    return nullptr;
  }
  std::FILE* levels = std::fopen((prefix + ".csv").c_str(), "w");
  if (!levels) {
    error = fmt::format("cannot write {}.csv", prefix);
    Mixer()->CloseAudio();
    return nullptr;
  }
  auto backend = std::make_unique<offline_mix::OfflineMixBackend>(prefix, levels);
  if (!backend->ok()) {
    error = fmt::format("cannot write {}.wav", prefix);
    // The backend already owns the CSV file and the open audio; its destructor closes both on this
    // return.
    return nullptr;
  }
  SetDecodeForDevice(true);
  return backend;
}

}  // namespace platform::audio
