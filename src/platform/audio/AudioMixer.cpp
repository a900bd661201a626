/*
 * Keeps a tree of output groups and turns their decibel volumes into linear gains. Groups sit in
 * one vector and refer to their parent by index; parameters are names that point at a group's
 * index. Groups are never removed, so those indices stay valid. A change of volume raises a
 * version number, which players compare with the one they last applied.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace platform::audio {

float DecibelsToGain(float decibels) {
  // Exactly -80 dB already gives 0. Above it, -20 dB gives 0.1, 0 dB gives 1 and +20 dB gives 10.
  if (!(decibels > kSilenceDecibels)) return 0;  // also NaN
  return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer& AudioMixer::Default() {
  static AudioMixer mixer = [] {
    AudioMixer m;
    m.AddGroup("Master");
    m.AddGroup("Music", "Master");
    m.AddGroup("Effects", "Master");
    m.ExposeParameter("MasterVol", "Master");
    m.ExposeParameter("music_volume", "Music");
    m.ExposeParameter("effects_volume", "Effects");
    return m;
  }();
  return mixer;
}

int AudioMixer::FindGroup(std::string_view name) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return static_cast<int>(i);
  return -1;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

bool AudioMixer::AddGroup(std::string_view name, std::string_view parent) {
  if (name.empty() || FindGroup(name) >= 0) return false;
  int parentIndex = -1;
  // The parent has to exist already, so a parent's index is always lower than its child's. That
  // rules out cycles and guarantees that the walk in GroupGain ends.
  if (!parent.empty() && (parentIndex = FindGroup(parent)) < 0) return false;
  groups_.push_back({std::string(name), parentIndex, 0});
  ++version_;
  return true;
}

bool AudioMixer::ExposeParameter(std::string_view parameter, std::string_view group) {
  const int index = FindGroup(group);
  if (index < 0 || parameter.empty() || FindParameter(parameter)) return false;
  parameters_.push_back({std::string(parameter), index});
  return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  const Parameter* p = FindParameter(parameter);
  if (!p || std::isnan(decibels)) return false;
  // Above +20 dB a group would clip everything; a game's mixer never goes there.
  decibels = std::fmin(decibels, 20.0f);
  // Only the upper end is limited: -100 dB is stored and read back as such, though its gain is 0.
  groups_[static_cast<size_t>(p->group)].decibels = decibels;
  ++version_;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  decibels = groups_[static_cast<size_t>(p->group)].decibels;
  return true;
}

void AudioMixer::ResetVolumes() {
  for (auto& g : groups_) g.decibels = 0;
  ++version_;
}

float AudioMixer::GroupGain(std::string_view group) const {
  int index = group.empty() ? -1 : FindGroup(group);
  // Falls back to the first group without a parent. With no groups at all the index stays -1 and
  // the gain is 1.
  if (index < 0) {
    for (size_t i = 0; i < groups_.size() && index < 0; ++i)
      if (groups_[i].parent < 0) index = static_cast<int>(i);
  }
  float gain = 1;
  // Multiplies up to the root: Music at -20 dB under Master at -20 dB gives 0.1 * 0.1 = 0.01.
  for (int g = index; g >= 0; g = groups_[static_cast<size_t>(g)].parent) gain *= DecibelsToGain(groups_[static_cast<size_t>(g)].decibels);
  return gain;
}

}  // namespace platform::audio
