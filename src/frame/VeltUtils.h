#pragma once
// Static helpers of the game: random elements, colour and vector conversions, the device's identity
// and screen, and connectivity.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frame/JsonColor.h"
#include "platform/core/Math.h"
#include "platform/random/Random.h"
#include "platform/core/Tween.h"

namespace platform::ui {
class Canvas;
class Graphic;
class RectTransform;
}  // namespace platform::ui
namespace platform::render {
class Camera;
}  // namespace platform::render
namespace platform::audio {
class AudioSource;
}  // namespace platform::audio

enum class PlatformType { Editor = 0, Android = 1, Apple = 2, Unknown = 3 };

class VeltUtils {
 public:
  static constexpr platform::Vec3 Vector3One{1, 1, 1};

  // Nothing for an empty list; else a uniformly drawn element.
  template <class T>
  static std::optional<T> RandomElement(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<std::size_t>(platform::random::IntRange(0, static_cast<int>(list.size())))];
  }
  // The same, and the element leaves the list (the others keep their order).
  template <class T>
  static std::optional<T> RandomElementRemove(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    auto at = list.begin() + platform::random::IntRange(0, static_cast<int>(list.size()));
    T element = std::move(*at);
    list.erase(at);
    return element;
  }

  static platform::Color SetAlpha(platform::Color color, float a) { return {color.r, color.g, color.b, a}; }
  // Only the alpha of the graphic's colour changes.
  static void SetAlpha(platform::ui::Graphic* graphic, float a);
  static platform::Vec2 ToVector2(platform::Vec3 v) { return {v.x, v.y}; }
  // Saturates at the ends of the int range; NaN gives 0.
  static int FloorToInt(float x);

  static JsonColor ToJson(platform::Color color);
  static platform::Color ToColor(JsonColor& jsonColor) { return jsonColor.GetValue(); }

  // Editor-only actions: never called in a player build.
  static void FireActionIsEditor(const std::function<void()>& action);

  // Stable per install; it becomes the user id of new game data.
  static std::string GetDeviceId();
  static bool IsTablet();
  static PlatformType GetPlatformType();
  // The unsafe strip at the top of the screen, in units of a layout referenceHeight tall.
  static float GetNotchHeight(float referenceHeight);

  // Canvas positions are relative to the canvas's centre, in canvas units (its own rectangle's size).
  static platform::Vec3 ViewportToCanvasPosition(platform::ui::Canvas* canvas, platform::Vec3 viewport);
  static platform::Vec3 ScreenToCanvasPosition(platform::ui::Canvas* canvas, platform::Vec3 screen);
  // Through `camera`, or the main camera when none is given; without any camera, the canvas centre
  // (with an error line).
  static platform::Vec3 WorldToCanvasPosition(platform::ui::Canvas* canvas, platform::Vec3 world,
                                              platform::render::Camera* camera = nullptr);
  // Compares the point's x and y with the rectangle's world corners, bounds included.
  static bool IsPointInsideOfRect(platform::Vec3 point, const platform::ui::RectTransform* rect);
  // Lowers the volume to 0 over `seconds`, then stops the player; the caller keeps the tween.
  static platform::Tween AudioFadeOut(platform::audio::AudioSource* source, float seconds);

  // True unless the device reports no network path at all.
  static bool HasInternetConnection();

  // The tablet rule on given metrics: a long side of 800 pixels or more and a diagonal of at least
  // 6.5 inches, on a phone operating system.
  static bool IsTabletScreen(int width, int height, float dpi, bool mobileOs);
};
