/*
 * Gives audio tests something to play and an object to play it on. WriteWav puts a real file into
 * a TempFolder for tests that decode, while ClipOf sets just a name and a length on a new clip.
 * The AudioTest fixture starts audio on the silent backend, and its Source method adds a new
 * source with a ClipOf clip to the one shared object.
 */
#pragma once
// Sounds made on the spot: WAV files in a temp folder, and clips of a given length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/AppFixture.h"

namespace audio_test {

// Low byte first, whatever the host's own order: 8000 in two bytes goes out as 0x40, 0x1f.
inline void PutLE(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono 16-bit sine of `seconds` at `rate`.
inline void WriteWav(const std::filesystem::path& file, double seconds, std::uint32_t rate = 8000) {
  const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // The size leaves out the eight bytes up to its own end: 36 bytes of headers plus two per frame,
  // so 2 s at 8000 Hz gives 32036.
  PutLE(out, 36 + frames * 2, 4);
  out.write("WAVEfmt ", 8);
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, 1, 2);  // mono
  PutLE(out, rate, 4);
  PutLE(out, rate * 2, 4);
  PutLE(out, 2, 2);
  PutLE(out, 16, 2);
  out.write("data", 4);
  PutLE(out, frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i)
    PutLE(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))), 2);
}

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("quobble-audio-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload reports file system errors here instead of throwing; a throw from a
    // destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::shared_ptr<const platform::audio::AudioClip> ClipOf(float seconds, const char* name = "clip") {
  auto clip = std::make_shared<platform::audio::AudioClip>();
  clip->name = name;
  clip->length = seconds;
  return clip;
}

class AudioTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::audio::StartAudio(platform::audio::BackendChoice::Silent);
    platform::audio::AudioMixer::Default().ResetVolumes();
    object = platform::GameObject::Create("Speaker");
  }
  void TearDown() override {
    // Audio stops last, so it is still up while the base fixture tears down.
    AppTest::TearDown();
    platform::audio::StopAudio();
  }
  platform::audio::AudioSource* Source(float seconds, bool loop = false, float pitch = 1) {
    auto* s = object->AddComponent<platform::audio::AudioSource>();
    s->SetClip(ClipOf(seconds));
    s->SetLoop(loop);
    s->SetPitch(pitch);
    return s;
  }
  platform::GameObject* object = nullptr;
};

}  // namespace audio_test
