/*
 * Turns the authored JSON sound list into the entries the audio manager plays from. LoadList
 * fetches the text, ParseList walks the array, and ReadEntry checks each element, using ReadMember
 * for the optional fields. An unreadable list yields an empty result, while a faulty entry costs
 * only itself or the field at fault. Problems are logged with the source and the entry's
 * zero-based position in the JSON.
 */
#include "audio/SerializableAudioType.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "frame/LogManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/json/JsonFwd.h"
#include "platform/resources/Resources.h"

namespace Game::Audio {
namespace {

using Json = nlohmann::ordered_json;

void Report(std::string_view source, size_t index, std::string_view problem) {
  LogManager::LogWarning<SerializableAudioType>(nullptr, fmt::format("{} entry {}: {}", source, index, problem));
}

// Accepts a member name or an integer. A quoted number such as "10" is looked up as a name and
// fails.
std::optional<AudioType> ReadType(const Json& value) {
  if (value.is_string()) return ParseAudioType(value.get<std::string>());
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    // The range is checked before narrowing to int; otherwise 4294967297 would wrap to 1 and pass
    // as Episode_Chinese.
    if (number >= 0 && number <= 1000) return AudioTypeFromNumber(static_cast<int>(number));
  }
  return std::nullopt;
}

// Reads one optional member; a value of the wrong type is reported and the default kept.
template <class T>
void ReadMember(const Json& entry, const char* key, T& member, std::string_view source, size_t index) {
  // An absent key and an explicit null both keep the default, without a report.
  auto found = entry.find(key);
  if (found == entry.end() || found->is_null()) return;
  bool fits = false;
  // The JSON kind is checked before get, which throws on a mismatch such as a string for a bool.
  // Any number fits a float, so a volume of 1 is as good as 1.0.
  if constexpr (std::is_same_v<T, bool>) {
    fits = found->is_boolean();
  } else if constexpr (std::is_same_v<T, float>) {
    fits = found->is_number();
  } else {
    fits = found->is_string();
  }
  if (!fits) {
    Report(source, index, fmt::format("\"{}\" has the wrong type and is ignored", key));
    return;
  }
  member = found->get<T>();
}

// Returns nullopt only when the element is no object or names no sound; every other problem is
// reported and the entry kept.
std::optional<SerializableAudioType> ReadEntry(const Json& entry, std::string_view source, size_t index) {
  if (!entry.is_object()) {
    Report(source, index, "is not an object; left out");
    return std::nullopt;
  }
  auto typeValue = entry.find("AudioType");
  std::optional<AudioType> type = typeValue == entry.end() ? std::nullopt : ReadType(*typeValue);
  if (!type || *type == AudioType::None) {
    Report(source, index,
           fmt::format("names no sound (\"AudioType\": {}); left out",
                       typeValue == entry.end() ? "missing" : typeValue->dump()));
    return std::nullopt;
  }
  SerializableAudioType sound;
  sound.AudioType = *type;
  std::string clipPath;
  ReadMember(entry, "AudioClip", clipPath, source, index);
  ReadMember(entry, "Guid", sound.Guid, source, index);
  ReadMember(entry, "ResourcesPath", sound.ResourcesPath, source, index);
  ReadMember(entry, "IsEpisode", sound.IsEpisode, source, index);
  ReadMember(entry, "LoadFromResources", sound.LoadFromResources, source, index);
  ReadMember(entry, "Volume", sound.Volume, source, index);
  ReadMember(entry, "MixerGroup", sound.MixerGroup, source, index);

  const std::string_view name = AudioTypeName(sound.AudioType);
  // Written as a negation so that NaN fails too and becomes 0. A volume of 1.5 becomes 1, and -0.2
  // becomes 0.
  if (!(sound.Volume >= 0 && sound.Volume <= 1)) {
    const float clamped = std::clamp(sound.Volume >= 0 ? sound.Volume : 0.0f, 0.0f, 1.0f);
    Report(source, index, fmt::format("{}: volume {} is outside 0..1; {} is used", name, sound.Volume, clamped));
    sound.Volume = clamped;
  }
  if (!sound.MixerGroup.empty() && !platform::audio::AudioMixer::Default().HasGroup(sound.MixerGroup)) {
    Report(source, index,
           fmt::format("{}: the mixer has no group \"{}\"; the default group is used", name, sound.MixerGroup));
    // AudioManager::Play reads an empty group as its default mixer group.
    sound.MixerGroup.clear();
  }
  // Here only the path is checked; the clip is loaded when the sound is played, and any
  // "AudioClip" given is ignored.
  if (sound.LoadFromResources) {
    if (sound.ResourcesPath.empty())
      Report(source, index, fmt::format("{}: no \"ResourcesPath\"; it plays nothing", name));
  } else if (clipPath.empty()) {
    Report(source, index, fmt::format("{}: no \"AudioClip\"; it plays nothing", name));
  } else {
    // Held for the whole run: short effects must start without a wait.
    sound.AudioClip = platform::audio::LoadClip(clipPath);
  }
  return sound;
}

}  // namespace

std::vector<SerializableAudioType> SerializableAudioType::ParseList(std::string_view text, std::string_view source) {
  std::vector<SerializableAudioType> list;
  Json root;
  platform::json::ReadReport report;
  // Valid JSON that is not an array, such as a single object, is refused like broken text.
  if (!platform::json::ParseText(text, root, report) || !root.is_array()) {
    LogManager::LogError<SerializableAudioType>(
        nullptr, fmt::format("{} is not a JSON list of sounds; the game plays no sound", source));
    return list;
  }
  for (size_t i = 0; i < root.size(); ++i) {
    auto sound = ReadEntry(root[i], source, i);
    if (!sound) continue;
    // Checked before the push, or the entry would match itself. A repeat still joins the list, but
    // AudioManager's search from the front stops at the earlier one.
    const bool duplicate = std::any_of(list.begin(), list.end(),
                                       [&](const SerializableAudioType& s) { return s.AudioType == sound->AudioType; });
    // The first entry of a sound is the one played; a second one is a slip worth seeing.
    if (duplicate)
      Report(source, i, fmt::format("{} is listed again; the first entry is used", AudioTypeName(sound->AudioType)));
    list.push_back(std::move(*sound));
  }
  return list;
}

// The resource path also serves as the source label in the reports.
std::vector<SerializableAudioType> SerializableAudioType::LoadList(std::string_view resourcePath) {
  auto text = platform::AppResources().LoadText(resourcePath);
  if (!text) {
    LogManager::LogError<SerializableAudioType>(
        nullptr, fmt::format("no sound list at \"{}\"; the game plays no sound", resourcePath));
    return {};
  }
  return ParseList(*text, resourcePath);
}

}  // namespace Game::Audio
