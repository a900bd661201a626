#include "platform/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <atomic>
#include <type_traits>

namespace platform::audio {
namespace {

std::atomic<const MixerLibrary*> loaded{nullptr};

const MixerLibrary* Load(std::string& error) {
  static MixerLibrary library;
#ifdef __EMSCRIPTEN__
  // The web build links the mixer into the page.
  auto bind = [](auto& function, auto* linked) { function = linked; };
#define QUOBBLE_MIXER_SYMBOL(name) &::name
#else
  void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("SDL2_mixer cannot be loaded: ") + (why ? why : "not found");
    return nullptr;
  }
  auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (!function && error.empty()) error = std::string("SDL2_mixer lacks ") + name;
  };
#define QUOBBLE_MIXER_SYMBOL(name) #name
#endif
  bind(library.Init, QUOBBLE_MIXER_SYMBOL(Mix_Init));
  bind(library.Quit, QUOBBLE_MIXER_SYMBOL(Mix_Quit));
  bind(library.OpenAudio, QUOBBLE_MIXER_SYMBOL(Mix_OpenAudio));
  bind(library.CloseAudio, QUOBBLE_MIXER_SYMBOL(Mix_CloseAudio));
  bind(library.QuerySpec, QUOBBLE_MIXER_SYMBOL(Mix_QuerySpec));
  bind(library.AllocateChannels, QUOBBLE_MIXER_SYMBOL(Mix_AllocateChannels));
  bind(library.LoadWAV_RW, QUOBBLE_MIXER_SYMBOL(Mix_LoadWAV_RW));
  bind(library.FreeChunk, QUOBBLE_MIXER_SYMBOL(Mix_FreeChunk));
  bind(library.PlayChannelTimed, QUOBBLE_MIXER_SYMBOL(Mix_PlayChannelTimed));
  bind(library.HaltChannel, QUOBBLE_MIXER_SYMBOL(Mix_HaltChannel));
  bind(library.Pause, QUOBBLE_MIXER_SYMBOL(Mix_Pause));
  bind(library.Resume, QUOBBLE_MIXER_SYMBOL(Mix_Resume));
  bind(library.Volume, QUOBBLE_MIXER_SYMBOL(Mix_Volume));
  bind(library.Playing, QUOBBLE_MIXER_SYMBOL(Mix_Playing));
  bind(library.SetPostMix, QUOBBLE_MIXER_SYMBOL(Mix_SetPostMix));
#undef QUOBBLE_MIXER_SYMBOL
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
