#pragma once
// Vibration feedback: the five transient kinds of the phone platforms' feedback styles, and a
// continuous vibration with intensity, sharpness and duration. Where a game controller or haptic
// device with rumble is attached, SDL rumbles it; every request is also appended to a record with
// its game time, so tests and headless runs can see what would have been felt.
//
//   haptics::Haptics::Play(haptics::HapticKind::MediumImpact);
//   haptics::Haptics::PlayContinuous(0.3f, 0.3f, 1.0f, haptics::HapticKind::LightImpact);
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::haptics {

enum class HapticKind { Selection, Warning, LightImpact, MediumImpact, HeavyImpact };

const char* HapticKindName(HapticKind kind);

struct HapticRequest {
  bool continuous = false;
  // The transient kind, or for a continuous request the kind a device without continuous
  // vibration plays instead.
  HapticKind kind = HapticKind::Selection;
  // False for a continuous request made without a kind to fall back to.
  bool hasFallback = true;
  float intensity = 0;  // 0 to 1
  float sharpness = 0;  // 0 to 1
  float duration = 0;   // seconds; 0 for transients
  double gameTime = 0;  // when it was asked for
};

class Haptics {
 public:
  static void Play(HapticKind kind);
  // Intensity and sharpness are clamped to 0..1 and the duration to 0 or more.
  static void PlayContinuous(float intensity, float sharpness, float duration, HapticKind fallback);
  // The same with nothing played where a device has no continuous vibration.
  static void PlayContinuous(float intensity, float sharpness, float duration);
  // One short pulse of the given intensity and sharpness (clamped to 0..1).
  static void PlayTransient(float intensity, float sharpness);

  // Looks for a device with rumble (game controllers first, then haptic devices) and keeps the first
  // found. Headless runs do not call it; without a device only the record is written.
  static bool OpenDevice();
  static void CloseDevice();
  static bool HasDevice();

  // The most recent requests, oldest first; it keeps the last kRecordLimit so a long run does not
  // grow without end. totalRequests() counts every request since the last clear.
  static constexpr std::size_t kRecordLimit = 4096;
  static const std::vector<HapticRequest>& Record();
  static std::uint64_t totalRequests();
  static void ClearRecord();
};

}  // namespace platform::haptics
