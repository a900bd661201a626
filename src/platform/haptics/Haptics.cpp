/*
 * Turns each haptic request into a record entry first and a rumble second, so the record is the
 * same with or without a device. All requests share one State, which holds the record, the running
 * total and the open device. OpenDevice fills in at most one of controller and haptic, and
 * RumbleDevice does nothing on SDL while both are null. Nothing here takes a lock, so calls must
 * not overlap between threads.
 */
#include "platform/haptics/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/core/App.h"
#include "platform/log/Log.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace platform::haptics {
namespace {

struct Rumble {
  float low = 0;   // the heavy, low-frequency motor
  float high = 0;  // the light, high-frequency motor
  Uint32 milliseconds = 0;
};

// What each feedback style feels like on a two-motor rumble: short taps, heavier kinds lower.
Rumble RumbleOf(HapticKind kind) {
  // There is no default case; a value outside the enum falls through to a zero rumble.
  switch (kind) {
    case HapticKind::Selection: return {0.10f, 0.35f, 12};
    case HapticKind::Warning: return {0.60f, 0.60f, 60};
    case HapticKind::LightImpact: return {0.30f, 0.20f, 15};
    case HapticKind::MediumImpact: return {0.55f, 0.30f, 25};
    case HapticKind::HeavyImpact: return {0.90f, 0.40f, 35};
  }
  return {};
}

// At most one of controller and haptic is set. subsystems holds the SDL flags that CloseDevice has
// to give back, 0 when there are none.
struct State {
  std::vector<HapticRequest> record;
  std::uint64_t total = 0;
  SDL_GameController* controller = nullptr;
  SDL_Haptic* haptic = nullptr;
  Uint32 subsystems = 0;
};

State& S() {
  static State state;
  return state;
}

// Scales 0..1 to SDL's 16-bit motor range: 0.5 gives 32768, and anything above 1 gives 65535.
Uint16 Motor(float strength) { return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF)); }

void Append(const HapticRequest& request) {
  State& s = S();
  // Drops the oldest entry to make room while total keeps counting: after 5000 requests the record
  // holds 4096 and total is 5000.
  if (s.record.size() >= Haptics::kRecordLimit) s.record.erase(s.record.begin());
  s.record.push_back(request);
  ++s.total;
}

// In the browser only the duration matters, and a request with both strengths at 0 stays silent.
// An SDL haptic device takes a single strength, so it gets the stronger of the two.
void RumbleDevice(const Rumble& r) {
#ifdef __EMSCRIPTEN__
  // A phone's browser vibrates the phone itself (where it can: navigator.vibrate).
  if (std::max(r.low, r.high) > 0) web::Vibrate(static_cast<int>(r.milliseconds));
  return;
#endif
  State& s = S();
  if (s.controller) SDL_GameControllerRumble(s.controller, Motor(r.low), Motor(r.high), r.milliseconds);
  else if (s.haptic) SDL_HapticRumblePlay(s.haptic, std::max(r.low, r.high), r.milliseconds);
}

// Requests may come while no App exists; those are stamped 0.
double GameNow() { return App::Exists() ? Time::timeAsDouble() : 0.0; }

}  // namespace

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return "Selection";
    case HapticKind::Warning: return "Warning";
    case HapticKind::LightImpact: return "LightImpact";
    case HapticKind::MediumImpact: return "MediumImpact";
    case HapticKind::HeavyImpact: return "HeavyImpact";
  }
  return "?";
}

void Haptics::Play(HapticKind kind) {
  HapticRequest request;
  request.kind = kind;
  request.gameTime = GameNow();
  Append(request);
  RumbleDevice(RumbleOf(kind));
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration, HapticKind fallback) {
  HapticRequest request;
  request.continuous = true;
  request.kind = fallback;
  // NaN is replaced first because std::clamp would pass it through, and it would then reach the
  // rounding to motor values.
  request.intensity = std::clamp(std::isnan(intensity) ? 0.0f : intensity, 0.0f, 1.0f);
  request.sharpness = std::clamp(std::isnan(sharpness) ? 0.0f : sharpness, 0.0f, 1.0f);
  request.duration = std::max(std::isnan(duration) ? 0.0f : duration, 0.0f);
  request.gameTime = GameNow();
  Append(request);
  // Sharpness moves the weight from the heavy motor to the light one.
  Rumble r;
  // Intensity 0.8 with sharpness 0.5 gives low 0.6 and high 0.4. Even at sharpness 1 the heavy
  // motor keeps half of the intensity.
  r.low = request.intensity * (1 - 0.5f * request.sharpness);
  r.high = request.intensity * request.sharpness;
  // Only the rumble is capped, which also keeps an infinite duration convertible: 90 seconds are
  // recorded as 90 but rumble for 60000 ms.
  r.milliseconds = static_cast<Uint32>(std::lround(std::min(request.duration, 60.0f) * 1000));
  RumbleDevice(r);
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration) {
  PlayContinuous(intensity, sharpness, duration, HapticKind::Selection);
  // The call above has just appended its request, so back() is this one. Selection only fills the
  // field; the flag tells readers of the record to ignore it.
  S().record.back().hasFallback = false;
}

// The record keeps the default kind and a duration of 0, though the motors run for 40 ms.
void Haptics::PlayTransient(float intensity, float sharpness) {
  HapticRequest request;
  request.intensity = std::clamp(std::isnan(intensity) ? 0.0f : intensity, 0.0f, 1.0f);
  request.sharpness = std::clamp(std::isnan(sharpness) ? 0.0f : sharpness, 0.0f, 1.0f);
  request.gameTime = GameNow();
  Append(request);
  Rumble r;
  r.low = request.intensity * (1 - 0.5f * request.sharpness);
  r.high = request.intensity * request.sharpness;
  r.milliseconds = 40;
  RumbleDevice(r);
}

bool Haptics::OpenDevice() {
  State& s = S();
  // A second call keeps the device already open and does not initialise SDL again.
  if (s.controller || s.haptic) return true;
  const Uint32 wanted = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;
  if (SDL_InitSubSystem(wanted) != 0) {
    log::Info(fmt::format("Haptics: no rumble support ({}); requests are only recorded", SDL_GetError()));
    return false;
  }
  s.subsystems = wanted;
  // The search stops at the first controller with rumble; those without are closed again at once.
  for (int i = 0; i < SDL_NumJoysticks() && !s.controller; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerHasRumble(c)) s.controller = c;
    else if (c) SDL_GameControllerClose(c);
  }
  // Skipped altogether when a controller was found. SDL_HapticRumbleInit has to succeed here, or
  // SDL_HapticRumblePlay would fail later.
  for (int i = 0; i < SDL_NumHaptics() && !s.controller && !s.haptic; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) s.haptic = h;
    else if (h) SDL_HapticClose(h);
  }
  if (s.controller) log::Info(fmt::format("Haptics: rumbling {}", SDL_GameControllerName(s.controller)));
  else if (s.haptic) log::Info(fmt::format("Haptics: rumbling {}", SDL_HapticName(SDL_HapticIndex(s.haptic))));
  else log::Info("Haptics: no device with rumble; requests are only recorded");
  return s.controller || s.haptic;
}

void Haptics::CloseDevice() {
  State& s = S();
  // Devices are closed before their subsystems quit, and everything is reset so that a second call
  // does nothing.
  if (s.controller) SDL_GameControllerClose(s.controller);
  if (s.haptic) SDL_HapticClose(s.haptic);
  s.controller = nullptr;
  s.haptic = nullptr;
  if (s.subsystems) SDL_QuitSubSystem(s.subsystems);
  s.subsystems = 0;
}

bool Haptics::HasDevice() { return S().controller || S().haptic; }

// This is the live vector, not a copy: the next request may move or drop its entries, so don't
// hold references to them across requests.
const std::vector<HapticRequest>& Haptics::Record() { return S().record; }
std::uint64_t Haptics::totalRequests() { return S().total; }

void Haptics::ClearRecord() {
  S().record.clear();
  S().total = 0;
}

}  // namespace platform::haptics
