#pragma once
// One pooled player of the audio manager and what it is busy with.
#include <cstdint>

#include "audio/AudioType.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Object.h"
#include "platform/core/Tween.h"

namespace Game::Audio {

class AudioItem {
 public:
  Game::Audio::AudioType AudioType = Game::Audio::AudioType::None;
  platform::ObjectRef<platform::audio::AudioSource> AudioSource;
  bool IsEpisode = false;
  bool IsLoading = false;

  // Reserved: the player exists and is playing or waiting for its clip.
  bool IsActive() const { return AudioSource && (IsLoading || AudioSource->isPlaying()); }

  // Grows with every use of the player, so a fade or a clip load that belongs to an earlier sound can
  // tell that the player has moved on and must leave it alone.
  std::uint64_t Use = 0;
  // The fade-in of the current sound, killed when the sound is stopped.
  platform::Tween FadeIn;
};

}  // namespace Game::Audio
