/*
 * Checks how sound clips load: in the background, synchronously, from the cache, and from broken
 * or missing files. The fixture makes a temporary folder the resources root, and the tests write
 * their sounds there. A background load has two stages, decoding on a worker and a hand-over in a
 * later frame on the main thread, which FinishLoads runs in that order. The Ogg tests build
 * minimal files byte by byte, which is enough because the length is read from the pages without
 * decoding any sound.
 */
#include <algorithm>
#include <thread>

#include "AudioTestSupport.h"
#include "platform/resources/Resources.h"

using namespace platform;
using audio_test::AudioTest;
using audio_test::TempFolder;
using audio_test::WriteWav;

namespace {

class ClipLoadingTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    std::filesystem::create_directories(folder.path() / "Audio");
    SetAppResourcesRoot(folder.path());
  }
  void TearDown() override {
    // Moves the root off the temporary folder before that member is destroyed, which happens only
    // after TearDown. Later tests would otherwise look for their resources in it.
    SetAppResourcesRoot(FindResourcesRoot());
    AudioTest::TearDown();
  }
  // Lets the worker finish, then runs the frame whose drain completes the load.
  void FinishLoads() {
    // The order matters: a frame run before decoding ends could find nothing to hand over, and the
    // load would stay unfinished.
    audio::WaitForClipDecoding();
    Step();
  }
  TempFolder folder;
};

TEST_F(ClipLoadingTest, AWavLoadsOnTheWorkerAndCompletesOnTheMainThread) {
  WriteWav(folder.path() / "Audio" / "Beep.wav", 0.5);
  auto load = audio::LoadClipAsync("Audio/Beep");
  // A default-constructed id stands for no thread, so the comparison below fails if the callback
  // never runs.
  std::thread::id completedOn;
  std::shared_ptr<const audio::AudioClip> received;
  load->OnCompleted([&](std::shared_ptr<const audio::AudioClip> clip) {
    completedOn = std::this_thread::get_id();
    received = std::move(clip);
  });
  audio::WaitForClipDecoding();
  EXPECT_FALSE(load->isDone());  // decoded, but not handed over before the frame's drain
  Step();
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(completedOn, std::this_thread::get_id());
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received, load->clip());
  EXPECT_EQ(received->name, "Beep");
  EXPECT_NEAR(received->length, 0.5f, 1e-4);

  // A callback added after completion runs at once.
  bool late = false;
  load->OnCompleted([&](auto clip) { late = clip != nullptr; });
  EXPECT_TRUE(late);
}

class Waiter : public Component {};

TEST_F(ClipLoadingTest, ARoutineWaitsForTheLoadThenPlaysIt) {
  WriteWav(folder.path() / "Audio" / "Music.wav", 1.0);
  auto* source = object->AddComponent<audio::AudioSource>();
  bool played = false;
  // What the routine needs comes in as parameters, which a coroutine copies into its own frame.
  // Captures would stay in the lambda object and dangle if the routine outlived it.
  auto routine = [](audio::AudioSource* s, bool* done) -> Routine {
    auto load = audio::LoadClipAsync("Audio/Music");
    co_await WaitFor(load);
    s->SetClip(load->clip());
    s->Play();
    *done = true;
  };
  object->AddComponent<Waiter>()->StartRoutine(routine(source, &played));
  FinishLoads();
  Step();  // the routine sees the finished load in the next routine pass at the latest
  EXPECT_TRUE(played);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(ClipLoadingTest, MissingAndBrokenClipsCompleteEmptyWithOneErrorLine) {
  testing_support::LogCapture log;
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // load is requested.
  std::ofstream(folder.path() / "Audio" / "Broken.wav") << "this is not a sound";
  auto missing = audio::LoadClipAsync("Audio/Nothing");
  auto broken = audio::LoadClipAsync("Audio/Broken");
  FinishLoads();
  EXPECT_TRUE(missing->isDone());
  EXPECT_TRUE(broken->isDone());
  EXPECT_EQ(missing->clip(), nullptr);
  EXPECT_EQ(broken->clip(), nullptr);
  EXPECT_TRUE(log.Contains("Audio/Nothing"));
  EXPECT_TRUE(log.Contains("Broken"));
  // The synchronous form answers the same.
  EXPECT_EQ(audio::LoadClip("Audio/Nothing"), nullptr);
}

TEST_F(ClipLoadingTest, SynchronousLoadsAreCachedUntilUnused) {
  WriteWav(folder.path() / "Audio" / "Tick.wav", 0.25);
  auto first = audio::LoadClip("Audio/Tick");
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->length, 0.25f, 1e-4);
  EXPECT_EQ(audio::LoadClip("Audio/Tick"), first);
  // Gives up the reference held here, so that the cache can let the clip go. The check asks for at
  // least one because the same call may release other unused assets.
  first.reset();
  EXPECT_GE(AppResources().UnloadUnusedAssets(), 1u);
}

// Ogg pages built by hand: the identification header on the first, the final granule on the last.
std::vector<std::uint8_t> OggBytes(std::uint32_t rate, std::uint64_t lastGranule, bool pageLookalikeInData) {
  std::vector<std::uint8_t> b;
  auto page = [&](std::uint64_t granule, const std::vector<std::uint8_t>& body) {
    const char head[] = {'O', 'g', 'g', 'S', 0, 0};
    b.insert(b.end(), head, head + 6);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    for (int i = 0; i < 12; ++i) b.push_back(0);  // serial, sequence, checksum
    b.push_back(1);
    // A single table entry can describe a whole body only below 255 bytes; the bodies used here
    // are 30, 100 and 60.
    b.push_back(static_cast<std::uint8_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
  };
  std::vector<std::uint8_t> ident = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
  for (int i = 0; i < 4; ++i) ident.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
  ident.resize(30, 0);
  page(0, ident);
  page(1000, std::vector<std::uint8_t>(100, 5));
  std::vector<std::uint8_t> last(60, 3);
  if (pageLookalikeInData) {
    // Sound data that happens to spell a page start, with a segment table that would run past the
    // end of the file: not a page.
    const std::uint8_t fake[] = {'O', 'g', 'g', 'S', 0, 0, 9, 0, 0, 0, 0, 0, 0, 0};
    std::copy(std::begin(fake), std::end(fake), last.begin() + 10);
    // Offset 26 of a page header is the segment count, and 200 entries cannot fit in the 23 bytes
    // that follow here. If the fake were accepted, its granule of 9 would replace the real one.
    last[10 + 26] = 200;
  }
  page(lastGranule, last);
  return b;
}

// The length is the last granule over the rate: 132300 / 44100 = 3 s and 11025 / 22050 = 0.5 s. A
// rate of zero, which cannot be divided by, and data without Ogg pages both give no value.
TEST(OggLength, ComesFromTheLastPageAndTheSampleRate) {
  EXPECT_NEAR(*audio::OggVorbisLength(OggBytes(44100, 44100 * 3, false)), 3.0, 1e-9);
  EXPECT_NEAR(*audio::OggVorbisLength(OggBytes(22050, 11025, true)), 0.5, 1e-9);
  EXPECT_FALSE(audio::OggVorbisLength(OggBytes(0, 100, false)).has_value());
  std::vector<std::uint8_t> wav(100, 0);
  const char riff[] = "RIFF";
  std::copy(riff, riff + 4, wav.begin());
  EXPECT_FALSE(audio::OggVorbisLength(wav).has_value());
}

TEST_F(ClipLoadingTest, AnOggFileIsMeasuredWithoutADevice) {
  auto bytes = OggBytes(48000, 48000 * 2, true);
  std::ofstream(folder.path() / "Audio" / "Song.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto clip = audio::LoadClip("Audio/Song");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length, 2.0f, 1e-5);
  EXPECT_TRUE(clip->samples.empty());
}

}  // namespace
