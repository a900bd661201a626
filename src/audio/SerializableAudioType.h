#pragma once
// One sound as authored: which clip, how loud, where it goes. The list lives in a JSON resource
// ("Audio/sounds"), an array of entries such as
//   {"AudioType": "ChooseItem", "Guid": "...", "AudioClip": "Audio/Effects/ChooseItem",
//    "ResourcesPath": "", "IsEpisode": false, "LoadFromResources": false, "Volume": 0.9,
//    "MixerGroup": "Effects"}
// "AudioType" is the member's name (or its number). A short effect names its clip under "AudioClip"
// and the clip is held from the moment the list is read; a long track names "ResourcesPath" and
// "LoadFromResources": true, and is loaded in the background each time it starts.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioType.h"
#include "platform/audio/AudioClip.h"

namespace Game::Audio {

class SerializableAudioType {
 public:
  Game::Audio::AudioType AudioType = Game::Audio::AudioType::None;
  std::shared_ptr<const platform::audio::AudioClip> AudioClip;
  std::string Guid;
  std::string ResourcesPath;
  bool IsEpisode = false;
  bool LoadFromResources = false;
  float Volume = 1;
  // A group of the default mixer; empty: the manager's default group.
  std::string MixerGroup;

  // The entries of a JSON resource. Bad entries are reported one line each and either left out (not
  // an object, an unknown sound) or corrected (a volume outside 0..1 is clamped, an unknown mixer
  // group becomes the default one, a value of the wrong type keeps its default); an entry whose clip
  // cannot be found stays and plays nothing. A missing or unreadable resource gives an empty list
  // and one error line, so the game runs silent rather than stopping.
  static std::vector<SerializableAudioType> LoadList(std::string_view resourcePath);
  // The same from JSON text; `source` names it in the report lines.
  static std::vector<SerializableAudioType> ParseList(std::string_view text, std::string_view source);
};

}  // namespace Game::Audio
