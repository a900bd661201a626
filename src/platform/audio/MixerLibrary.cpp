#include "platform/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <type_traits>

namespace platform::audio {
namespace {

std::atomic<const MixerLibrary*> loaded{nullptr};

const MixerLibrary* Load(std::string& error) {
  void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("SDL2_mixer cannot be loaded: ") + (why ? why : "not found");
    return nullptr;
  }
  static MixerLibrary library;
  auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (!function && error.empty()) error = std::string("SDL2_mixer lacks ") + name;
  };
  bind(library.Init, "Mix_Init");
  bind(library.Quit, "Mix_Quit");
  bind(library.OpenAudio, "Mix_OpenAudio");
  bind(library.CloseAudio, "Mix_CloseAudio");
  bind(library.QuerySpec, "Mix_QuerySpec");
  bind(library.AllocateChannels, "Mix_AllocateChannels");
  bind(library.LoadWAV_RW, "Mix_LoadWAV_RW");
  bind(library.FreeChunk, "Mix_FreeChunk");
  bind(library.PlayChannelTimed, "Mix_PlayChannelTimed");
  bind(library.HaltChannel, "Mix_HaltChannel");
  bind(library.Pause, "Mix_Pause");
  bind(library.Resume, "Mix_Resume");
  bind(library.Volume, "Mix_Volume");
  bind(library.Playing, "Mix_Playing");
  // Kept loaded for the rest of the run: decoded clips and the device thread use it until exit.
  return error.empty() ? &library : nullptr;
}

}  // namespace

const MixerLibrary* LoadMixer(std::string* error) {
  static std::string failure;
  static const MixerLibrary* library = Load(failure);
  if (library) loaded = library;
  if (!library && error) *error = failure;
  return library;
}

const MixerLibrary* Mixer() { return loaded.load(); }

}  // namespace platform::audio
