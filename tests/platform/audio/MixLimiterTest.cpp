/*
 * Checks the master limiter in two ways: directly, on buffers of summed sines, and through an
 * offline mix that audio sources play into. The direct tests scale their input by kMixHeadroom, as
 * the limiter expects, and compare peaks before and after Process. The offline tests step game
 * time, stop audio, and only then read the measurements written beside the mix in a temporary
 * folder.
 */
#include <cmath>
#include <fstream>
#include <sstream>

#include "AudioTestSupport.h"
#include "platform/audio/MasterLimiter.h"

using namespace platform;
using audio_test::TempFolder;
using audio_test::WriteWav;

namespace {

constexpr int kMixRate = 44100;
constexpr double kMixPi = 3.14159265358979323846;

// `voices` sines of amplitude `amplitude` summed as the device sums them, with the headroom taken.
std::vector<float> SummedSines(int voices, float amplitude, double seconds) {
  // Interleaved stereo, two floats a frame. Frames are truncated before doubling, so the size
  // stays even: 0.5 s gives 22050 frames and 44100 floats.
  std::vector<float> out(static_cast<size_t>(seconds * kMixRate) * 2);
  for (size_t f = 0; f < out.size() / 2; ++f) {
    float sum = 0;
    for (int v = 0; v < voices; ++v)
      sum += amplitude * static_cast<float>(std::sin(2 * kMixPi * (300.0 + 70 * v) * static_cast<double>(f) / kMixRate));
    out[2 * f] = out[2 * f + 1] = sum * audio::kMixHeadroom;
  }
  return out;
}

// Takes the largest absolute sample over both channels. The start is an index into the floats, not
// a frame number, and an empty range gives 0.
float PeakOf(const std::vector<float>& x, size_t from = 0) {
  float peak = 0;
  for (size_t i = from; i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
  return peak;
}

TEST(MasterLimiterTest, QuietMixesPassUnchangedAndLoudPilesStayUnderTheCeiling) {
  struct Case {
    int voices;
    float amplitude;
  };
  for (Case c : {Case{1, 0.3f}, Case{2, 0.3f}, Case{6, 0.9f}, Case{16, 1.0f}}) {
    std::vector<float> mix = SummedSines(c.voices, c.amplitude, 0.5);
    // Must be measured before Process, which overwrites the buffer. Dividing by the headroom gives
    // the level of the plain sum, which a quiet mix should come back to.
    const float expectedPeak = PeakOf(mix) / audio::kMixHeadroom;
    audio::MasterLimiter limiter(kMixRate);
    limiter.Process(mix.data(), mix.size() / 2, 2);
    EXPECT_LE(PeakOf(mix), audio::kLimiterCeiling) << c.voices << " voices";
    // One voice at 0.3 and two voices, at most 0.6 together, take this branch. The six and sixteen
    // voice piles go past 0.7 and are held only to the ceiling.
    if (expectedPeak < 0.7f) {
      EXPECT_NEAR(PeakOf(mix), expectedPeak, 1e-3f) << c.voices << " voices: the headroom is given back";
    }
  }
}

TEST(MasterLimiterTest, TheGainComesBackAfterABurst) {
  std::vector<float> burst = SummedSines(12, 1.0f, 0.3);
  std::vector<float> quiet = SummedSines(1, 0.3f, 1.5);
  audio::MasterLimiter limiter(kMixRate);
  limiter.Process(burst.data(), burst.size() / 2, 2);
  EXPECT_LT(limiter.gain(), 0.3f);
  // The same limiter has to take both buffers, since the lowered gain is state carried from call
  // to call. The quiet tone lasts 1.5 s, so the check from two thirds of its floats on starts at
  // 1.0 s.
  limiter.Process(quiet.data(), quiet.size() / 2, 2);
  EXPECT_NEAR(limiter.gain(), 1.0f, 1e-3f);
  // The last half second of the quiet tone is at its own level again.
  EXPECT_NEAR(PeakOf(quiet, quiet.size() * 2 / 3), 0.3f, 2e-3f);
}

struct Block {
  double music, effects, loops, peak;
  long long overHeadroom, clipped;
};

// Skips the heading line and turns commas into spaces so that >> can split the row; the leading
// seconds are read and dropped. The order of the reads must match the columns. A file that cannot
// be opened gives no blocks, which the callers' size checks catch.
std::vector<Block> ReadBlocks(const std::filesystem::path& csv) {
  std::ifstream in(csv);
  std::string line;
  std::getline(in, line);
  std::vector<Block> blocks;
  while (std::getline(in, line)) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream row(line);
    double seconds;
    Block b{};
    row >> seconds >> b.music >> b.effects >> b.loops >> b.peak >> b.overHeadroom >> b.clipped;
    blocks.push_back(b);
  }
  return blocks;
}

class OfflineMixTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    audio::AudioMixer::Default().ResetVolumes();
    audio::StartOfflineMix((folder.path() / "mix").string());
    // The backend's name tells whether the offline mix really started. Skipping here leaves clip
    // null, but the test body does not run then.
    if (audio::Backend().name() != "offline mix") GTEST_SKIP() << "SDL_mixer cannot decode here";
    // Lasts longer than the steps below, at 44.1 kHz so no resampling blurs the level.
    WriteWav(folder.path() / "tone.wav", 3.0, kMixRate);
    clip = audio::LoadClipFile(folder.path() / "tone.wav");
    ASSERT_NE(clip, nullptr);
  }
  void TearDown() override {
    AppTest::TearDown();
    // The tests have stopped audio already to read their files; this call covers one that was
    // skipped or ended early.
    audio::StopAudio();
  }
  audio::AudioSource* Voice(float volume) {
    auto* source = GameObject::Create("Speaker")->AddComponent<audio::AudioSource>();
    source->SetClip(clip);
    source->SetVolume(volume);
    // This group is why the tone's energy shows up under effects while music stays at exactly 0.
    source->SetOutputGroup("Effects");
    return source;
  }
  TempFolder folder;
  std::shared_ptr<const audio::AudioClip> clip;
};

TEST_F(OfflineMixTest, OneVoiceIsMeasuredAtItsOwnLevel) {
  Voice(0.5f)->Play();
  Step(20);  // 2 s of game time
  audio::StopAudio();
  const auto blocks = ReadBlocks(folder.path() / "mix.csv");
  ASSERT_GE(blocks.size(), 19u);
  // The tone: 8000 of 32768 at half volume on both channels; energy is the channels' mean squares summed.
  const double amplitude = 8000.0 / 32768.0 * 0.5;
  // Each channel's mean square is amplitude squared over 2, and there are two channels. With an
  // amplitude of 0.122 this comes to about -18.3 dB.
  const double expected = 10 * std::log10(2 * amplitude * amplitude / 2);
  EXPECT_NEAR(10 * std::log10(blocks[10].effects), expected, 0.6) << "K-weighting adds little at 700 Hz";
  EXPECT_EQ(blocks[10].music, 0.0);
  EXPECT_NEAR(blocks[10].peak, amplitude, 0.01) << "the limiter leaves a lone voice alone";
  // A 44-byte header plus 2 s of 44100 frames, 2 channels and 2 bytes a sample, less 4410 frames
  // of 4 bytes: the file may fall 0.1 s short.
  EXPECT_TRUE(std::filesystem::file_size(folder.path() / "mix.wav") >= 44 + 2 * 44100 * 2 * 2 - 4 * 4410);
}

TEST_F(OfflineMixTest, APileOfVoicesPastTheHeadroomIsCountedAndTheOutputHeld) {
  // All twelve play the same clip from the same moment, so their peaks add up: 12 x 0.244 is about
  // 2.93 before any headroom or limiting.
  for (int i = 0; i < 12; ++i) Voice(1.0f)->Play();
  Step(10);
  audio::StopAudio();
  const auto blocks = ReadBlocks(folder.path() / "mix.csv");
  ASSERT_GE(blocks.size(), 9u);
  long long over = 0, clipped = 0;
  double peak = 0;
  for (const Block& b : blocks) {
    over += b.overHeadroom;
    clipped += b.clipped;
    peak = std::max(peak, b.peak);
  }
  EXPECT_GT(over, 0) << "twelve voices in phase go past the headroom";
  EXPECT_EQ(clipped, 0);
  EXPECT_LE(peak, audio::kLimiterCeiling + 1e-4);
}

}  // namespace
