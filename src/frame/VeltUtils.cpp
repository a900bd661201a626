/*
 * Stateless helpers between the game and the platform's screen, device, audio and UI calls. The
 * canvas conversions form a chain: screen and world positions become viewport fractions first, and
 * ViewportToCanvasPosition does the final scaling. IsTablet likewise only gathers the device's
 * metrics and leaves the decision to IsTabletScreen, which works on plain numbers. Where an object
 * is missing, the result is neutral, such as a zero vector, false or an empty tween.
 */
#include "frame/VeltUtils.h"

#include <algorithm>

#include "frame/LogManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/net/Reachability.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

int VeltUtils::FloorToInt(float x) {
  // NaN fails both range tests below and would reach the cast, whose result is undefined for it.
  if (std::isnan(x)) return 0;
  // The comparison is made in double, which holds both int limits exactly, while a float would
  // round the upper one to 2147483648. So -0.5 gives -1, and 3e9 gives 2147483647.
  const double floored = std::floor(static_cast<double>(x));
  if (floored <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (floored >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(floored);
}

// The cached colour inside the result stays clear, so GetValue builds it from these fields when
// first asked.
JsonColor VeltUtils::ToJson(platform::Color color) {
  JsonColor json;
  json.R = color.r;
  json.G = color.g;
  json.B = color.b;
  json.A = color.a;
  return json;
}

void VeltUtils::FireActionIsEditor(const std::function<void()>&) {}

std::string VeltUtils::GetDeviceId() { return platform::device::DeviceId(); }

bool VeltUtils::IsTabletScreen(int width, int height, float dpi, bool mobileOs) {
  if (std::max(width, height) < 800) return false;
  if (!mobileOs) return false;
  // A screen that reports no density cannot be measured; a phone is the safer guess.
  if (!(dpi > 0)) return false;
  // Pixels over dots per inch give inches. A 1200 by 1920 screen at 240 dpi measures 5 by 8
  // inches, a diagonal of about 9.4, and is a tablet; at 480 dpi the diagonal is about 4.7 and it
  // is not.
  const double w = width / static_cast<double>(dpi);
  const double h = height / static_cast<double>(dpi);
  return std::sqrt(w * w + h * h) >= 6.5;
}

bool VeltUtils::IsTablet() {
  const auto screen = platform::device::Screen();
  const auto os = platform::device::Os();
  const bool mobileOs = os == platform::device::OsFamily::Android || os == platform::device::OsFamily::Ios;
  return IsTabletScreen(screen.width, screen.height, platform::device::Dpi(), mobileOs);
}

PlatformType VeltUtils::GetPlatformType() {
  // Any other system gives Unknown; Editor is never returned.
  switch (platform::device::Os()) {
    case platform::device::OsFamily::Android: return PlatformType::Android;
    case platform::device::OsFamily::Ios: return PlatformType::Apple;
  }
  return PlatformType::Unknown;
}

float VeltUtils::GetNotchHeight(float referenceHeight) {
  const auto screen = platform::device::Screen();
  // Guards the division below when the screen reports no height.
  if (screen.height <= 0) return 0;
  // The safe area's top edge sits the top band below the screen's top edge.
  const float unsafeTop = static_cast<float>(platform::device::SafeArea().top);
  // A 120 pixel band on a screen 2400 pixels high, with a reference height of 1920, gives 96.
  return unsafeTop * referenceHeight / static_cast<float>(screen.height);
}

bool VeltUtils::HasInternetConnection() {
  return platform::net::CurrentReachability() != platform::net::Reachability::NotReachable;
}

void VeltUtils::SetAlpha(platform::ui::Graphic* graphic, float a) {
  if (graphic) graphic->SetAlpha(a);
}

platform::Vec3 VeltUtils::ViewportToCanvasPosition(platform::ui::Canvas* canvas, platform::Vec3 viewport) {
  if (!canvas) {
    // VeltUtils has no object to log from, so the null pointer serves only to satisfy the
    // signature and the name comes from the type.
    LogManager::LogError<VeltUtils>(nullptr, "ViewportToCanvasPosition without a canvas");
    return {};
  }
  // A canvas made or resized this frame has not been placed yet.
  if (canvas->isRootCanvas()) canvas->UpdateRootPlacement();
  const platform::Rect& rect = canvas->rectTransform()->rect();
  // Subtracting 0.5 moves the origin from the viewport's corner to the canvas's centre: on a 1000
  // by 600 canvas, (0.75, 0.5) becomes (250, 0).
  return {(viewport.x - 0.5f) * rect.width, (viewport.y - 0.5f) * rect.height, 0};
}

platform::Vec3 VeltUtils::ScreenToCanvasPosition(platform::ui::Canvas* canvas, platform::Vec3 screen) {
  const platform::Vec2 size = platform::render::ScreenSize();
  // Dividing by the screen size gives fractions, so (540, 960) on a 1080 by 1920 screen becomes
  // (0.5, 0.5), the canvas's centre.
  return ViewportToCanvasPosition(canvas, {screen.x / size.x, screen.y / size.y, 0});
}

platform::Vec3 VeltUtils::WorldToCanvasPosition(platform::ui::Canvas* canvas, platform::Vec3 world,
                                                platform::render::Camera* camera) {
  if (!camera) camera = platform::render::Camera::main();
  if (!camera) {
    LogManager::LogError<VeltUtils>(nullptr, "WorldToCanvasPosition without a camera: the canvas centre is used");
    return {};
  }
  return ViewportToCanvasPosition(canvas, camera->WorldToViewportPoint(world));
}

bool VeltUtils::IsPointInsideOfRect(platform::Vec3 point, const platform::ui::RectTransform* rect) {
  if (!rect) return false;
  platform::Vec3 corners[4];
  rect->GetWorldCorners(corners);
  // Three corners are enough for the four bounds, as the rectangle is taken to be upright, with
  // its edges along the world's x and y axes.
  const platform::Vec3 bottomLeft = corners[0], topLeft = corners[1], topRight = corners[2];
  return point.x >= topLeft.x && point.x <= topRight.x && point.y >= bottomLeft.y && point.y <= topRight.y;
}

platform::Tween VeltUtils::AudioFadeOut(platform::audio::AudioSource* source, float seconds) {
  if (!source) return {};
  // Bound to the player: it ends quietly, without stopping anything, if the player goes first.
  platform::Tween fade = platform::Tweens::To(
      source, [source] { return source->volume(); }, [source](float volume) { source->SetVolume(volume); }, 0.0f,
      seconds);
  // Stopping hangs on completion, so a fade killed midway leaves the player running at the volume
  // it had reached.
  fade.OnComplete([source] { source->Stop(); });
  return fade;
}
