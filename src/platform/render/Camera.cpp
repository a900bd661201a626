#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace platform::render {
namespace {

std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() { std::erase(Registry(), this); }

Vec2 Camera::pixelSize() const { return ScreenSize(); }

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  Vec2 s = pixelSize();
  return s.x / s.y;
}

float Camera::FrustumHeightAtDistance(float distance) const {
  return 2.0f * distance * std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform* t = transform();
  Quat r = t->rotation();
  Vec3 d = world - t->position();
  Vec3 right = r * Vec3{1, 0, 0}, up = r * Vec3{0, 1, 0}, forward = r * Vec3{0, 0, 1};
  float x = Vec3::Dot(d, right), y = Vec3::Dot(d, up), z = Vec3::Dot(d, forward);
  float halfHeight = std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
  float halfWidth = halfHeight * aspect();
  // Points behind the camera keep z < 0; their x and y are mirrored, as a projection gives them.
  float zs = std::fabs(z) > 1e-6f ? z : 1e-6f;
  return {0.5f + 0.5f * x / (zs * halfWidth), 0.5f + 0.5f * y / (zs * halfHeight), z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const Transform* t = transform();
  Quat r = t->rotation();
  float halfHeight = std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
  float halfWidth = halfHeight * aspect();
  float x = (v.x * 2 - 1) * halfWidth * v.z;
  float y = (v.y * 2 - 1) * halfHeight * v.z;
  return t->position() + r * Vec3{x, y, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 s = pixelSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 s = pixelSize();
  return ViewportToWorldPoint({screen.x / s.x, screen.y / s.y, screen.z});
}

Camera* Camera::main() {
  for (Camera* c : Registry())
    if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  // A scene being built has not enabled its cameras yet; its builder may still ask for the main one.
  if (World::Current().constructing())
    for (Camera* c : FindObjectsOfType<Camera>())
      if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
  // The registry holds exactly the enabled cameras of active objects.
  auto& cameras = Registry();
  // An insertion sort: stable, in place, and the list is short and nearly always sorted already.
  for (size_t i = 1; i < cameras.size(); ++i)
    for (size_t j = i; j > 0 && cameras[j - 1]->depth() > cameras[j]->depth(); --j) std::swap(cameras[j - 1], cameras[j]);
  return cameras;
}

}  // namespace platform::render
