#pragma once
// What the game may ask about the device it runs on, and opening an address in the platform's handler.
// The desktop build answers as the Android build unless configured as iOS. The screen comes from the
// window unless the flags fix it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::device {

enum class OsFamily { Android, Ios };

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// The unsafe bands at the screen's edges, in pixels.
struct SafeAreaInsets {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

// What the flags and settings say; the App configures this once at start.
struct DeviceOptions {
  OsFamily os = OsFamily::Android;
  std::optional<ScreenSize> screen;         // --screen WxH
  std::optional<float> dpi;                 // --dpi N
  std::optional<SafeAreaInsets> safeArea;   // --safe-area TOP,BOTTOM
  std::string appIdentifier = "org.example.app";  // the program's (AppIdentity)
  std::string displayName = "App";
  bool headless = false;                    // addresses are logged instead of opened
  std::string urlOpener = "xdg-open";       // the program given the address as its one argument
  // --seed: a device id made for a new data folder comes from the seed, so seeded runs store alike.
  std::optional<std::uint64_t> idSeed;
};

void Configure(DeviceOptions options);
const DeviceOptions& Options();

OsFamily Os();
// The build's version, from the project version.
std::string_view AppVersion();
const std::string& AppIdentifier();
const std::string& DisplayName();
// True in Debug builds.
bool IsDevelopmentBuild();

// What the window reports; the App calls this when the window is made or resized. Until then the
// screen is a 1080 x 1920 phone at 420 dpi with no unsafe bands.
void SetWindowMetrics(ScreenSize size, float dpi, SafeAreaInsets insets = {});
ScreenSize Screen();
float Dpi();
// Clamped to the screen.
SafeAreaInsets SafeArea();

// A random UUID made on first use and kept in the data folder's "device_id" file, so it stays the
// same for this install.
std::string DeviceId();

// A fresh random UUID (version 4) in its canonical lower-case text form, different at every call; a
// seeded run makes the same sequence of them.
std::string NewRandomUuid();

enum class OpenUrlResult { Opened, LoggedHeadless, Refused, Failed };
// Only http, https and market addresses, without spaces or control characters; the handler is
// started directly (no shell) with the address as its one argument. Headless runs only log it.
// A platform with its own way of opening an address (a web page: a new tab) sets it, and OpenUrl
// hands the checked address to it instead of starting a handler; it returns false when refused.
using AddressOpener = bool (*)(const std::string& url);
void SetAddressOpener(AddressOpener opener);
OpenUrlResult OpenUrl(std::string_view url);

// Flag values; nullopt for text that is not one.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);   // "1080x1920"
std::optional<float> ParseDpi(std::string_view text);               // "420"
std::optional<SafeAreaInsets> ParseSafeArea(std::string_view text); // "TOP,BOTTOM", e.g. "80,40"
std::optional<OsFamily> ParsePlatform(std::string_view text);       // "android" or "ios"

// Tests only: forgets the device id read or made so far, so the next call reads the file again.
void ForgetDeviceIdForTests();

}  // namespace platform::device
