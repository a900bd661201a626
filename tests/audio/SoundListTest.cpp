/*
 * Feeds JSON text to SerializableAudioType::ParseList and checks both the entries returned and the
 * lines logged. A fault inside one entry costs that entry or just the faulty field, while text
 * that is not a JSON array gives an empty list. LoadList is covered only for a path that has no
 * list.
 */
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/SerializableAudioType.h"

using Game::Audio::AudioType;
using Game::Audio::SerializableAudioType;

namespace {

using SoundListTest = audiotest::EngineTest;

TEST_F(SoundListTest, AWellFormedEntryIsReadWholeAndItsClipHeld) {
  // The first entry names its sound by text and holds a clip; the second uses a number, gives only
  // a ResourcesPath and omits Volume, which then defaults to 1.
  auto list = SerializableAudioType::ParseList(
      R"([{"AudioType": "ChooseItem", "Guid": "g-1", "AudioClip": "Audio/Effects/ChooseItem", "ResourcesPath": "",
           "IsEpisode": false, "LoadFromResources": false, "Volume": 0.25, "MixerGroup": "Effects"},
          {"AudioType": 2, "ResourcesPath": "Audio/Music/Episode_Drinks", "IsEpisode": true,
           "LoadFromResources": true, "MixerGroup": "Music"}])",
      "test");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].AudioType, AudioType::ChooseItem);
  EXPECT_EQ(list[0].Guid, "g-1");
  EXPECT_FLOAT_EQ(list[0].Volume, 0.25f);
  EXPECT_EQ(list[0].MixerGroup, "Effects");
  ASSERT_NE(list[0].AudioClip, nullptr);
  EXPECT_EQ(list[0].AudioClip->name, "ChooseItem");

  EXPECT_EQ(list[1].AudioType, AudioType::Episode_Drinks) << "a number names the sound too";
  EXPECT_TRUE(list[1].IsEpisode);
  EXPECT_TRUE(list[1].LoadFromResources);
  EXPECT_EQ(list[1].AudioClip, nullptr) << "background tracks are not held";
  EXPECT_FLOAT_EQ(list[1].Volume, 1.0f);
}

// An entry that names no usable sound is dropped. One with a sound but a bad field is kept with
// that field corrected: volume 1.5 becomes 1, -2 becomes 0, text falls back to 1, and an unknown
// mixer group becomes empty.
TEST_F(SoundListTest, BadEntriesAreReportedAndLeftOutOrCorrected) {
  struct Case {
    const char* name;
    const char* entry;
    bool kept;
    // Volume and group are compared only for kept entries; the values in dropped cases are
    // placeholders.
    float volume;
    const char* group;
    // A fragment expected somewhere in the log, not a whole line.
    const char* logged;
  };
  const Case cases[] = {
      {"unknown sound", R"({"AudioType": "Kazoo", "AudioClip": "Audio/Effects/ChooseItem"})", false, 0, "", "Kazoo"},
      {"None", R"({"AudioType": "None"})", false, 0, "", "names no sound"},
      {"unknown number", R"({"AudioType": 7})", false, 0, "", "names no sound"},
      {"no sound named", R"({"Volume": 0.5})", false, 0, "", "missing"},
      {"not an object", R"("ChooseItem")", false, 0, "", "not an object"},
      {"loud", R"({"AudioType": "ChooseItem", "AudioClip": "Audio/Effects/ChooseItem", "Volume": 1.5})", true, 1, "",
       "outside 0..1"},
      {"negative", R"({"AudioType": "ChooseItem", "AudioClip": "Audio/Effects/ChooseItem", "Volume": -2})", true, 0, "",
       "outside 0..1"},
      {"unknown group",
       R"({"AudioType": "ChooseItem", "AudioClip": "Audio/Effects/ChooseItem", "MixerGroup": "Voices"})", true, 1, "",
       "Voices"},
      {"volume as text", R"({"AudioType": "ChooseItem", "AudioClip": "Audio/Effects/ChooseItem", "Volume": "loud"})",
       true, 1, "", "wrong type"},
      {"no clip", R"({"AudioType": "ChooseItem", "MixerGroup": "Effects"})", true, 1, "Effects", "plays nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case keeps an earlier case's message from satisfying this one.
    testing_support::LogCapture log;
    auto list = SerializableAudioType::ParseList(std::string("[") + c.entry + "]", "sounds");
    EXPECT_TRUE(log.Contains(c.logged)) << (log.lines.empty() ? "" : log.lines.front());
    // The second argument of ParseList serves as the source name in messages, followed by the
    // entry's zero-based index.
    EXPECT_TRUE(log.Contains("[Game.Audio.SerializableAudioType] => sounds entry 0"));
    ASSERT_EQ(list.size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    EXPECT_FLOAT_EQ(list[0].Volume, c.volume);
    EXPECT_EQ(list[0].MixerGroup, c.group);
  }
}

// A duplicate is reported but not removed: both entries come back in file order, so a search that
// stops at the first match finds volume 0.5 rather than 0.9.
TEST_F(SoundListTest, TheFirstOfTwoEntriesForOneSoundIsKeptFirst) {
  testing_support::LogCapture log;
  auto list = SerializableAudioType::ParseList(R"([{"AudioType": "ChooseItem", "Volume": 0.5},
                                                    {"AudioType": "ChooseItem", "Volume": 0.9}])",
                                               "sounds");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FLOAT_EQ(list[0].Volume, 0.5f);
  EXPECT_TRUE(log.Contains("listed again"));
}

TEST_F(SoundListTest, AMissingOrUnreadableListLeavesTheGameSilentWithOneLine) {
  struct Case {
    const char* name;
    const char* text;
  };
  // The object case is valid JSON and would even make a good entry, yet it is refused because the
  // top level must be an array.
  for (const Case& c :
       {Case{"not JSON", "[{"}, Case{"an object", R"({"AudioType": "ChooseItem"})"}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    EXPECT_TRUE(SerializableAudioType::ParseList(c.text, "Audio/sounds").empty());
    EXPECT_TRUE(log.Contains("Audio/sounds is not a JSON list of sounds"));
  }
  // A path with no list behind it gets its own message, which tells a missing list apart from a
  // malformed one.
  testing_support::LogCapture log;
  EXPECT_TRUE(SerializableAudioType::LoadList("Audio/NoSuchList").empty());
  EXPECT_TRUE(log.Contains("no sound list at \"Audio/NoSuchList\""));
}

}  // namespace
