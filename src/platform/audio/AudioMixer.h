#pragma once
// Output groups with volumes in decibels, and named parameters exposed on them. A group's gain is
// 10^(dB/20) times its parent's; -80 dB and below is silence. A player's heard gain is its volume
// times its group's gain.
//
// The default mixer has Master with Music and Effects below it, exposing "MasterVol" (Master),
// "music_volume" (Music) and "effects_volume" (Effects), all at 0 dB.
//
//   AudioMixer::Default().SetFloat("music_volume", -80);   // music off
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {

constexpr float kSilenceDecibels = -80;

// 10^(dB/20); 0 at or below -80 dB.
float DecibelsToGain(float decibels);

class AudioMixer {
 public:
  // Master, Music and Effects with the three parameters, as described above.
  static AudioMixer& Default();

  // A group under `parent` (empty: a root). False when the name is taken or the parent unknown.
  bool AddGroup(std::string_view name, std::string_view parent = {});
  // Exposes a group's volume under a parameter name. False when the group is unknown.
  bool ExposeParameter(std::string_view parameter, std::string_view group);

  // False (and nothing changes) for an unknown parameter.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;
  // Every group back to 0 dB.
  void ResetVolumes();

  bool HasGroup(std::string_view name) const { return FindGroup(name) >= 0; }
  // The gain of a group with its ancestors; an unknown or empty name is the first root (Master).
  float GroupGain(std::string_view group) const;
  // Grows whenever a volume changes, so players can tell when to re-apply their gain.
  std::uint64_t version() const { return version_; }

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float decibels = 0;
  };
  struct Parameter {
    std::string name;
    int group = -1;
  };
  int FindGroup(std::string_view name) const;
  const Parameter* FindParameter(std::string_view name) const;

  std::vector<Group> groups_;
  std::vector<Parameter> parameters_;
  std::uint64_t version_ = 0;
};

}  // namespace platform::audio
