/*
 * Binds SDL2_mixer's functions into one table of pointers, from the shared library at run time or
 * from the linked code on the web. LoadMixer does this on its first call and keeps the outcome,
 * failure text included, in static locals, so a failed load is not tried again. On success it
 * publishes the table through an atomic pointer, which Mixer reads without loading.
 */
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
#define MIXER_SYMBOL(name) &::name
#else
  // RTLD_NOW makes unresolved symbols fail here, where there is an error to return, instead of at
  // a first call later.
  void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("SDL2_mixer cannot be loaded: ") + (why ? why : "not found");
    return nullptr;
  }
  auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    // Only the first missing name is kept; binding goes on, but a non-empty error makes Load
    // return nullptr, so a half-filled table is not handed out.
    if (!function && error.empty()) error = std::string("SDL2_mixer lacks ") + name;
  };
#define MIXER_SYMBOL(name) #name
#endif
  bind(library.Init, MIXER_SYMBOL(Mix_Init));
  bind(library.Quit, MIXER_SYMBOL(Mix_Quit));
  bind(library.OpenAudio, MIXER_SYMBOL(Mix_OpenAudio));
  bind(library.CloseAudio, MIXER_SYMBOL(Mix_CloseAudio));
  bind(library.QuerySpec, MIXER_SYMBOL(Mix_QuerySpec));
  bind(library.AllocateChannels, MIXER_SYMBOL(Mix_AllocateChannels));
  bind(library.LoadWAV_RW, MIXER_SYMBOL(Mix_LoadWAV_RW));
  bind(library.FreeChunk, MIXER_SYMBOL(Mix_FreeChunk));
  bind(library.PlayChannelTimed, MIXER_SYMBOL(Mix_PlayChannelTimed));
  bind(library.HaltChannel, MIXER_SYMBOL(Mix_HaltChannel));
  bind(library.Pause, MIXER_SYMBOL(Mix_Pause));
  bind(library.Resume, MIXER_SYMBOL(Mix_Resume));
  bind(library.Volume, MIXER_SYMBOL(Mix_Volume));
  bind(library.Playing, MIXER_SYMBOL(Mix_Playing));
  bind(library.SetPostMix, MIXER_SYMBOL(Mix_SetPostMix));
#undef MIXER_SYMBOL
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
