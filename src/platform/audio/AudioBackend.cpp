/*
 * Keeps the process's one audio backend and swaps it between a sound device, an offline mix and
 * silence. Starting either kind closes the old backend first and falls back to the silent one on
 * failure, so callers always get a usable object. A reference obtained earlier dangles after the
 * next start or stop.
 */
#include "platform/audio/AudioBackend.h"

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace platform::audio {
namespace {
std::unique_ptr<AudioBackend>& Current() {
  // The decoding worker is made first so that it outlives the backend, whose closing waits for it.
  static std::unique_ptr<AudioBackend> backend = (WaitForClipDecoding(), nullptr);
  return backend;
}
}  // namespace

// Counts from 1 across backend changes, so an id from a closed backend is not handed out again by
// its successor.
VoiceId AudioBackend::NewVoiceId() {
  static VoiceId next = 1;
  return next++;
}

AudioBackend& StartAudio(BackendChoice choice, bool headless) {
  auto& backend = Current();
  backend.reset();  // a device is closed before another is opened
  // Headless silences only Automatic: another non-silent choice still tries the device.
  if (choice == BackendChoice::Silent || (choice == BackendChoice::Automatic && headless)) {
    backend = std::make_unique<SilentAudioBackend>();
  } else {
    std::string error;
    backend = SdlMixerAudioBackend::Open(error);
    if (!backend) {
      log::Warning(fmt::format("Audio: no sound device opens ({}); sounds play silently", error));
      backend = std::make_unique<SilentAudioBackend>();
    }
  }
  log::Info(fmt::format("Audio: {} backend", backend->name()));
  return *backend;
}

AudioBackend& StartOfflineMix(const std::string& prefix) {
  auto& backend = Current();
  backend.reset();
  std::string error;
  backend = OpenOfflineMixBackend(prefix, error);
  if (!backend) {
    log::Warning(fmt::format("Audio: the offline mix cannot start ({}); sounds play silently", error));
    backend = std::make_unique<SilentAudioBackend>();
  }
  log::Info(fmt::format("Audio: {} backend", backend->name()));
  return *backend;
}

// Replaces rather than empties, so later Backend() calls still work.
void StopAudio() { Current() = std::make_unique<SilentAudioBackend>(); }

AudioBackend& Backend() {
  auto& backend = Current();
  // Covers calls made before any start.
  if (!backend) backend = std::make_unique<SilentAudioBackend>();
  return *backend;
}

}  // namespace platform::audio
