#pragma once
// SDL2_mixer, loaded when a sound device is opened rather than at start: it and the libraries it
// pulls in (synthesisers, sound servers, tracker and sound-file formats) cost a start-up a
// noticeable share of its time, and headless runs never open a device.
#include <SDL_mixer.h>

#include <string>

namespace platform::audio {

struct MixerLibrary {
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
};

// Loads SDL2_mixer the first time (from the main thread); nullptr, with the reason in error, when it
// cannot be loaded.
const MixerLibrary* LoadMixer(std::string* error = nullptr);

// The loaded library, from any thread; nullptr until LoadMixer succeeded.
const MixerLibrary* Mixer();

}  // namespace platform::audio
