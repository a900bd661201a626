/*
 * Sizes and places each root canvas so that its rectangle fills the screen, either in screen
 * pixels or on a plane facing a camera. Setters, enabling and the update over the registry of
 * enabled canvases all lead to UpdateRootPlacement, which first asks rootCanvas() whether this
 * canvas leads its hierarchy. A root builds a key from screen, scale and camera and moves its
 * rectangle only when the key changed; a nested canvas gets back the pose it had before standing
 * in as a root.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {

std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

}  // namespace

const std::vector<Canvas*>& Canvas::all() { return Registry(); }

void Canvas::Awake() { UpdateRootPlacement(); }

void Canvas::OnEnable() {
  Registry().push_back(this);
  hasPlacement_ = false;
  UpdateRootPlacement();
  // Canvases inside that stood in as roots while this one was off belong to it again at once, before
  // anything reads or moves their rectangles.
  for (Canvas* inner : GetComponentsInChildren<Canvas>())
    if (inner != this && inner->standingInAsRoot_) inner->UpdateRootPlacement();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  hasPlacement_ = false;
  UpdateRootPlacement();
}

void Canvas::SetWorldCamera(render::Camera* camera) {
  worldCamera_.Reset(camera);
  // The placement key holds the camera's pose and field of view but not which camera it is, so the
  // old placement is dropped by hand here. Plane distance and scale are in the key and need no
  // such reset.
  hasPlacement_ = false;
  UpdateRootPlacement();
}

void Canvas::SetPlaneDistance(float d) {
  planeDistance_ = d;
  UpdateRootPlacement();
}

void Canvas::SetReferenceResolution(Vec2 r) {
  // ScaleFactorFor divides by both sides, so neither may reach zero.
  referenceResolution_ = {std::max(1.0f, r.x), std::max(1.0f, r.y)};
  UpdateRootPlacement();
}

void Canvas::SetMatchWidthOrHeight(float m) {
  match_ = Clamp01(m);
  UpdateRootPlacement();
}

// Blends the logarithms, which gives a weighted geometric mean: a 2160 x 7680 screen against 1080
// x 1920 has w = 1 and h = 2, so match 0.5 yields 2^1.5, about 2.83.
float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  float w = std::log2(std::max(1.0f, screen.x) / reference.x);
  float h = std::log2(std::max(1.0f, screen.y) / reference.y);
  return std::exp2(w + (h - w) * Clamp01(match));
}

bool Canvas::isRootCanvas() const { return const_cast<Canvas*>(this)->rootCanvas() == this; }

Canvas* Canvas::rootCanvas() {
  // The walk up is remembered until the hierarchy changes: layout and drawing ask every frame.
  if (rootVersion_ == World::hierarchyVersion()) return root_;
  // The loop runs to the top without stopping, so the outermost enabled canvas wins; disabled ones
  // are passed over, which lets an inner canvas stand in.
  Canvas* root = this;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
  root_ = root;
  rootVersion_ = World::hierarchyVersion();
  return root;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor_;
  return scaleFactor_;
}

// A missing or inactive camera gives nullptr, and the canvas is then placed in screen pixels as an
// overlay.
render::Camera* Canvas::drawCamera() const {
  const Canvas* root = isRootCanvas() ? this : const_cast<Canvas*>(this)->rootCanvas();
  if (root->renderMode_ != RenderMode::ScreenSpaceCamera) return nullptr;
  render::Camera* camera = root->worldCamera_.get();
  return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::UpdateRootPlacement() {
  RectTransform* rt = rectTransform();
  if (!rt || !isRootCanvas()) {
    if (rt) {
      rt->ClearDrivenSize();
      RestoreNestedPose(rt);
    }
    return;
  }
  Vec2 screen = render::ScreenSize();
  float scale = ScaleFactorFor(screen, referenceResolution_, match_);
  render::Camera* camera = drawCamera();
  PlacementKey key{screen, scale, {}, {}, 0, planeDistance_, camera != nullptr};
  if (camera) {
    key.cameraPosition = camera->transform()->position();
    key.cameraRotation = camera->transform()->rotation();
    key.fov = camera->fieldOfView();
  }
  if (hasPlacement_ && key == placed_) return;
  placed_ = key;
  hasPlacement_ = true;
  scaleFactor_ = scale;
  // The pose must be saved before the pivot changes below, and only once, or a later placement
  // would overwrite it with the root pose.
  if (!standingInAsRoot_ && rt->parent() && rt->parent()->gameObject()->GetComponentInParent<Canvas>()) {
    nestedPose_ = {rt->pivot(), rt->anchoredPosition3D(), rt->localRotation(), rt->localScale()};
    standingInAsRoot_ = true;
  }

  rt->SetPivot({0.5f, 0.5f});
  rt->SetDrivenSize(screen / scale);
  // With a view 10 high at that distance, scale 2 and a screen 3840 high, unit is about 0.0052, so
  // the canvas's 1920 units span 10 again.
  if (camera) {
    // One canvas unit covers as much of the plane as `scale` screen pixels do.
    float unit = camera->FrustumHeightAtDistance(planeDistance_) * scale / screen.y;
    rt->SetRotation(key.cameraRotation);
    rt->SetPosition(key.cameraPosition + key.cameraRotation * Vec3{0, 0, planeDistance_});
    Vec3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vec3::One();
    // Dividing by the parent's world scale cancels it, leaving `unit` as the scale in the world.
    rt->SetLocalScale({unit / parentScale.x, unit / parentScale.y, unit / parentScale.z});
  } else {
    rt->SetRotation(Quat::Identity());
    rt->SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    Vec3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vec3::One();
    rt->SetLocalScale({scale / parentScale.x, scale / parentScale.y, 1 / parentScale.z});
  }
}

void Canvas::RestoreNestedPose(RectTransform* rt) {
  if (!standingInAsRoot_) return;
  standingInAsRoot_ = false;
  // Forces a fresh placement the next time this canvas becomes a root, even if the key is
  // unchanged.
  hasPlacement_ = false;
  rt->SetPivot(nestedPose_.pivot);
  rt->SetLocalRotation(nestedPose_.localRotation);
  rt->SetLocalScale(nestedPose_.localScale);
  rt->SetAnchoredPosition3D(nestedPose_.anchoredPosition);
}

void Canvas::UpdateAllRootPlacements() {
  for (Canvas* c : Registry()) c->UpdateRootPlacement();
}

Canvas* Canvas::CreateCameraPlane(const std::string& name, render::Camera* camera, float distance) {
  // The RectTransform has to exist from the start, since placement does nothing without one.
  GameObject* go = GameObject::CreateWith<RectTransform>(name);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(distance);
  go->AddComponent<GraphicRaycaster>();
  return canvas;
}

}  // namespace platform::ui
