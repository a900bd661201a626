/*
 * Plays sources on the silent backend and checks what they report as game time advances, then how
 * volumes combine. A voice counts as playing until its unpaused game time, multiplied by pitch,
 * reaches the clip's length; a looping one wraps instead. The gain that reaches the backend is the
 * player's own volume times the gain of its mixer group, which includes the group's parent.
 */
#include "AudioTestSupport.h"

using namespace platform;
using audio_test::AudioTest;

namespace {

TEST_F(AudioTest, TheSilentBackendIsPlayingForTheClipsLengthInGameTime) {
  struct Row {
    const char* name;
    float length, pitch;
    bool loop;
    int frames;  // of 0.1 s after Play
    bool playing;
    float time;
  };
  // The expected time is frames x 0.1 x pitch, wrapped at the length when looping and 0 once
  // ended. Four frames on a 0.25 s loop give 0.4 - 0.25 = 0.15. Reaching the end exactly counts as
  // finished, as five frames on 0.5 s show.
  const Row rows[] = {
      {"just started", 0.25f, 1, false, 0, true, 0},
      {"before its end", 0.25f, 1, false, 2, true, 0.2f},
      {"past its end", 0.25f, 1, false, 3, false, 0},
      {"at its end", 0.5f, 1, false, 5, false, 0},
      {"faster at pitch 2", 0.25f, 2, false, 1, true, 0.2f},
      {"faster at pitch 2, done", 0.25f, 2, false, 2, false, 0},
      {"slower at pitch 0.5", 0.25f, 0.5f, false, 4, true, 0.2f},
      {"looping, long after", 0.25f, 1, true, 30, true, 0.0f},
      {"looping, wrapped", 0.25f, 1, true, 4, true, 0.15f},
  };
  for (const Row& row : rows) {
    // Source takes loop before pitch, the other way round from Row, and a swap would still compile
    // because bool and float convert to each other.
    auto* s = Source(row.length, row.loop, row.pitch);
    s->Play();
    Step(row.frames);
    EXPECT_EQ(s->isPlaying(), row.playing) << row.name;
    EXPECT_NEAR(s->time(), row.time, 1e-4) << row.name;
    Destroy(s);
    Step();
  }
}

TEST_F(AudioTest, PausedTimeDoesNotCountAndStopEndsAtOnce) {
  auto* s = Source(1.0f);
  s->Play();
  Step(3);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  Step(20);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.3f, 1e-4);
  // The 0.3 s from before the pause plus six frames make 0.9; the seventh frame reaches 1.0 and
  // ends the clip.
  Step(6);
  EXPECT_TRUE(s->isPlaying());
  Step();
  EXPECT_FALSE(s->isPlaying());

  s->Play();
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, TimeScaleSlowsGameTimeAndSoTheSilentClock) {
  auto* s = Source(0.5f);
  Time::SetTimeScale(0.5f);
  s->Play();
  Step(8);  // 0.4 s of game time
  EXPECT_TRUE(s->isPlaying());
  Step(2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ReplayingRestartsAndANewClipStopsTheOldOne) {
  auto* s = Source(0.5f);
  s->Play();
  Step(4);
  // Without a restart the eight frames would add up to 0.8 s, past the end of the 0.5 s clip.
  s->Play();
  Step(4);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4f, 1e-4);
  s->SetClip(audio_test::ClipOf(2));
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayersStopWithTheirObjectAndCannotPlayWhileDisabled) {
  testing_support::LogCapture log;
  auto* s = Source(5);
  s->Play();
  object->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.Contains("disabled"));
  object->SetActive(true);

  auto* empty = object->AddComponent<audio::AudioSource>();
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_TRUE(log.Contains("no clip"));

  s->Play();
  // Copied first, because the source goes away with its object and cannot be asked for its voice
  // afterwards.
  audio::VoiceId voice = s->voice();
  Destroy(object);
  Step();
  EXPECT_FALSE(audio::Backend().IsActive(voice));
}

TEST(AudioMixer, DecibelsBecomeGainsAndGroupsMultiply) {
  struct Row {
    float db, gain;
  };
  // The gain is 10 to the power of dB / 20, so -20 gives 0.1; at -80 and at -120 the table expects
  // silence.
  const Row rows[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-80, 0}, {-120, 0}, {6.0206f, 2}};
  for (const Row& row : rows) EXPECT_NEAR(audio::DecibelsToGain(row.db), row.gain, 1e-4) << row.db;

  audio::AudioMixer mixer;
  ASSERT_TRUE(mixer.AddGroup("Master"));
  ASSERT_TRUE(mixer.AddGroup("Music", "Master"));
  EXPECT_FALSE(mixer.AddGroup("Music", "Master"));
  EXPECT_FALSE(mixer.AddGroup("Voices", "Nowhere"));
  ASSERT_TRUE(mixer.ExposeParameter("master", "Master"));
  ASSERT_TRUE(mixer.ExposeParameter("music", "Music"));
  EXPECT_TRUE(mixer.SetFloat("master", -6.0206f));
  EXPECT_TRUE(mixer.SetFloat("music", -6.0206f));
  EXPECT_NEAR(mixer.GroupGain("Music"), 0.25f, 1e-4);
  EXPECT_NEAR(mixer.GroupGain("Master"), 0.5f, 1e-4);
  EXPECT_NEAR(mixer.GroupGain(""), 0.5f, 1e-4);  // no group: the master
  EXPECT_FALSE(mixer.SetFloat("volume", 0));
  float db = 1;
  EXPECT_FALSE(mixer.GetFloat("volume", db));
  EXPECT_EQ(db, 1);
  EXPECT_TRUE(mixer.GetFloat("music", db));
  EXPECT_NEAR(db, -6.0206f, 1e-4);
}

TEST_F(AudioTest, TheDefaultMixerHasTheGamesParametersAndPlayersFollowIt) {
  auto& mixer = audio::AudioMixer::Default();
  auto* music = Source(10, true);
  music->SetOutputGroup("Music");
  music->SetVolume(0.5f);
  auto* effect = Source(10, true);
  effect->SetOutputGroup("Effects");
  music->Play();
  effect->Play();
  // static_cast makes no check at run time, so this relies on the fixture using the silent
  // backend.
  auto& silent = static_cast<audio::SilentAudioBackend&>(audio::Backend());

  ASSERT_TRUE(mixer.SetFloat("music_volume", audio::kSilenceDecibels));
  EXPECT_EQ(music->effectiveGain(), 0);
  EXPECT_FLOAT_EQ(effect->effectiveGain(), 1);
  Step();  // players hand the new gain to the backend in their update
  EXPECT_EQ(silent.Gain(music->voice()), 0);
  EXPECT_TRUE(music->isPlaying());  // muted, not stopped: it keeps its place

  ASSERT_TRUE(mixer.SetFloat("music_volume", 0));
  ASSERT_TRUE(mixer.SetFloat("MasterVol", -6.0206f));
  ASSERT_TRUE(mixer.SetFloat("effects_volume", -6.0206f));
  Step();
  // Music is 0.5 own volume x 0.5 master, and the effect is 0.5 group x 0.5 master, so both come
  // to 0.25.
  EXPECT_NEAR(silent.Gain(music->voice()), 0.25f, 1e-4);
  EXPECT_NEAR(silent.Gain(effect->voice()), 0.25f, 1e-4);
  music->SetVolume(1);  // a player's own volume applies at once
  EXPECT_NEAR(silent.Gain(music->voice()), 0.5f, 1e-4);
}

}  // namespace
