#pragma once
// A perspective camera looking along its transform's forward axis (+z), up along +y. Screen points
// are pixels of the simulated screen with the origin bottom-left and z the distance in front of
// the camera; viewport points are the same normalised to 0..1. A camera whose object is inactive
// (or which is disabled) draws nothing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Geometry.h"

namespace platform::render {

class Camera : public Component {
 public:
  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fieldOfView_ = Clamp(degrees, 1e-3f, 179.0f); }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float v) { near_ = v; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float v) { far_ = v; }
  // Cameras draw in increasing depth; a later camera draws over an earlier one.
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  // Width over height: the screen's unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0; }
  Vec2 pixelSize() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // The height of the view at a distance in front of the camera, in world units.
  float FrustumHeightAtDistance(float distance) const;

  // The first enabled camera on an active object tagged "MainCamera".
  static Camera* main();
  // Enabled cameras on active objects, in increasing depth.
  static const std::vector<Camera*>& allCameras();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  float depth_ = 0;
  float aspectOverride_ = 0;
  Color background_ = Color::Hex(0x31344a);
};

}  // namespace platform::render
