#pragma once
// A sound: its length, and, when a sound device is open, its samples decoded to the device's format.
// Clips come from OGG or WAV files, synchronously (cached by the resources) or on the decoding
// worker with completion on the main thread.
//
//   auto load = audio::LoadClipAsync("Audio/Music/Episode_Drinks");
//   load->OnCompleted([this](std::shared_ptr<const audio::AudioClip> clip) { source->SetClip(clip); ... });
//   co_await WaitFor(load);   // in a routine
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace platform::audio {

// The device format the samples are in (SDL's AUDIO_* format code, rate, channels).
struct SampleFormat {
  std::uint16_t format = 0;
  int frequency = 0;
  int channels = 0;
  int BytesPerFrame() const;
};

class AudioClip {
 public:
  std::string name;
  float length = 0;  // seconds
  // Empty when no device was open at decoding time: such a clip keeps time but sounds nothing.
  std::vector<std::uint8_t> samples;
  SampleFormat sampleFormat;
};

// The length in seconds of an Ogg Vorbis stream held in `bytes`: the last page's granule position
// over the identification header's sample rate. Nothing when the bytes are not Ogg Vorbis.
std::optional<double> OggVorbisLength(const std::vector<std::uint8_t>& bytes);

// Decodes a file on the calling thread: samples for the open device (if any), else the length only.
// nullptr with `error` set when the file cannot be read as OGG or WAV.
std::shared_ptr<AudioClip> DecodeClipFile(const std::filesystem::path& file, std::string_view name, std::string& error);

// Synchronous loads. The resource form resolves "Audio/Effects/ChooseItem" to its .ogg or .wav and
// caches the clip until nothing holds it (Resources::UnloadUnusedAssets).
std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);
std::shared_ptr<const AudioClip> LoadClipFile(const std::filesystem::path& file);

// A clip being decoded on the worker. Done, with its clip or nullptr, from the main-thread drain
// that follows the decoding; completion callbacks run there, in the order they were added.
class AudioClipLoad : public AsyncOperation {
 public:
  explicit AudioClipLoad(std::string name) : name_(std::move(name)) {}
  bool isDone() const override { return done_; }
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  const std::string& name() const { return name_; }
  // Runs at completion on the main thread, or at once if already done.
  void OnCompleted(std::function<void(std::shared_ptr<const AudioClip>)> callback);

  // Main thread only: called by the loader when the decoded clip arrives.
  void Complete(std::shared_ptr<const AudioClip> clip);

 private:
  std::string name_;
  bool done_ = false;
  std::shared_ptr<const AudioClip> clip_;
  std::vector<std::function<void(std::shared_ptr<const AudioClip>)>> callbacks_;
};

std::shared_ptr<AudioClipLoad> LoadClipAsync(std::string_view resourcePath);
std::shared_ptr<AudioClipLoad> LoadClipFileAsync(const std::filesystem::path& file);

// A repeatable run (--seed) decodes on the calling thread: the clip still arrives from the next
// main-thread drain, but always at the same frame, so what waits for it waits alike in every run.
void SetDecodeOnCallingThread(bool on);

// Blocks until the worker has no decoding queued or in progress (backend shutdown, tests).
void WaitForClipDecoding();

// Backends only: whether decoding should produce samples for the open device. The SDL_mixer backend
// switches it on once its device is open and off (waiting for running decodes) before closing it.
void SetDecodeForDevice(bool enabled);

}  // namespace platform::audio
