/*
 * Runs the SDL_mixer backend on files from disk. Each test writes a WAV into the fixture's folder,
 * loads it directly or asynchronously, and checks the decoded samples or the state of the sources
 * that play it.
 */
#include "AudioTestSupport.h"

using namespace platform;
using audio_test::TempFolder;
using audio_test::WriteWav;

namespace {

// The real device path, on SDL's dummy driver when the tests run under CTest. Skipped where no
// driver opens at all.
class SdlMixerTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    audio::StartAudio(audio::BackendChoice::SdlMixer);
    // StartAudio may leave another backend in place, so the name is checked. A skip in SetUp keeps
    // the test body from running, but TearDown still runs.
    if (audio::Backend().name() != "SDL_mixer") GTEST_SKIP() << "no audio driver opens here";
  }
  void TearDown() override {
    AppTest::TearDown();
    audio::StopAudio();
  }
  TempFolder folder;
};

TEST_F(SdlMixerTest, ClipsAreDecodedForTheDeviceAndPlayUntilStopped) {
  WriteWav(folder.path() / "tone.wav", 2.0, 22050);
  auto clip = audio::LoadClipFile(folder.path() / "tone.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->samples.empty());
  EXPECT_NEAR(clip->length, 2.0f, 1e-3);

  auto* object = GameObject::Create("Speaker");
  struct Row {
    float pitch;
    bool loop;
  };
  // Covers plain play, a raised pitch, and a lowered pitch with looping, each on a fresh source.
  // Stop comes after UnPause, so it is asked of a source that was resumed.
  for (Row row : {Row{1, false}, Row{1.5f, false}, Row{0.75f, true}}) {
    auto* source = object->AddComponent<audio::AudioSource>();
    source->SetClip(clip);
    source->SetPitch(row.pitch);
    source->SetLoop(row.loop);
    source->SetOutputGroup("Effects");
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "pitch " << row.pitch;
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    source->UnPause();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(SdlMixerTest, MorePlayersThanChannelsAllPlay) {
  WriteWav(folder.path() / "tone.wav", 3.0);
  auto clip = audio::LoadClipFile(folder.path() / "tone.wav");
  auto* object = GameObject::Create("Pool");
  std::vector<audio::AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    auto* s = object->AddComponent<audio::AudioSource>();
    s->SetClip(clip);
    s->Play();
    sources.push_back(s);
  }
  // Checked only after all forty have started, so a source that lost its voice to a later one
  // would show here.
  for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
  EXPECT_GE(audio::Backend().ActiveVoiceCount(), 40);
}

TEST_F(SdlMixerTest, AsyncLoadsDecodeForTheDeviceToo) {
  WriteWav(folder.path() / "later.wav", 0.5);
  auto load = audio::LoadClipFileAsync(folder.path() / "later.wav");
  audio::WaitForClipDecoding();
  // Waiting ends the decoding; one frame is then stepped before the load is expected to be done.
  Step();
  ASSERT_TRUE(load->isDone());
  ASSERT_NE(load->clip(), nullptr);
  EXPECT_FALSE(load->clip()->samples.empty());
}

}  // namespace
