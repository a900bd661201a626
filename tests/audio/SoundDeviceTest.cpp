#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/AudioManagerPrefab.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/core/Routine.h"
#include "support/AppFixture.h"

using namespace platform;
using Game::Audio::AudioManager;
using Game::Audio::AudioType;

namespace {

// The real device path (SDL's dummy driver under CTest): every sound decodes to samples that are
// not silence. Skipped where no driver opens at all.
class SoundDeviceTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    audio::StartAudio(audio::BackendChoice::SdlMixer);
    if (audio::Backend().name() != "SDL_mixer") GTEST_SKIP() << "no audio driver opens here";
    // Clips cached by earlier tests were measured without a device.
    SetAppResourcesRoot(FindResourcesRoot());
  }
  void TearDown() override {
    AppTest::TearDown();
    audio::StopAudio();
    SetAppResourcesRoot(FindResourcesRoot());
  }
};

bool Audible(const audio::AudioClip& clip) {
  return !clip.samples.empty() &&
         std::any_of(clip.samples.begin(), clip.samples.end(), [](std::uint8_t byte) { return byte != 0; });
}

TEST_F(SoundDeviceTest, EverySoundDecodesToAudibleSamples) {
  auto* manager = Game::Audio::BuildAudioManager()->GetComponent<AudioManager>();
  manager->OnInject(nullptr, nullptr);
  Step();
  for (AudioType type : Game::Audio::AllSounds()) {
    SCOPED_TRACE(Game::Audio::AudioTypeName(type));
    manager->Play(type, true);
    audio::WaitForClipDecoding();
    Step();
    const Game::Audio::AudioItem* playing = nullptr;
    for (const auto& item : manager->pool())
      if (item->AudioType == type && item->AudioSource->isPlaying()) playing = item.get();
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(playing->AudioSource->clip(), nullptr);
    EXPECT_TRUE(Audible(*playing->AudioSource->clip()));
    manager->Stop(type);
  }
}

}  // namespace
