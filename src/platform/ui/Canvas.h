#pragma once
// The root of a user-interface hierarchy. Its rectangle covers the screen in canvas units (screen
// pixels / scale factor), with the scale factor chosen to match a 1080 x 1920 reference: the width
// and height ratios are blended in log space by matchWidthOrHeight (0 = width, 1 = height, 0.5 by
// default), so a wider or taller phone neither crops nor shrinks the layout too much.
//
// Overlay canvases draw on top of everything, their world space being screen pixels. Camera-plane
// canvases sit at planeDistance in front of their camera, facing it and filling its view, so a screen
// point mapped to the world at that distance lands on the canvas (the level's food slots are dragged
// on one). A canvas inside another belongs to it unless overrideSorting is set; then it draws and
// takes pointer hits as its own layer, ordered by sortingOrder among the others.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/base/Object.h"
#include "platform/render/Camera.h"

namespace platform::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  render::Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(render::Camera* camera);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d);

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }

  Vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 r);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m);
  // Sprite pixels per canvas unit at pixelsPerUnit 100.
  float referencePixelsPerUnit() const { return 100; }

  // The root canvas's factor; nested canvases report their root's.
  float scaleFactor() const;
  // The scale factor for a screen size, by the rule above.
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Draws and takes hits as a layer of its own (a root canvas, or a nested one overriding sorting).
  bool isLayer() const { return isRootCanvas() || overrideSorting_; }
  // The camera this canvas draws through, or nullptr for overlay drawing.
  render::Camera* drawCamera() const;
  RectTransform* rectTransform() const;

  // Keeps a root canvas's rectangle on the screen and in front of its camera; cheap when nothing
  // moved. Called before drawing and before pointer hits; game code need not call it.
  void UpdateRootPlacement();
  static void UpdateAllRootPlacements();

  // Enabled canvases on active objects.
  static const std::vector<Canvas*>& all();

  // A root canvas at `distance` in front of `camera`, taking pointer hits, on a new object.
  static Canvas* CreateCameraPlane(const std::string& name, render::Camera* camera, float distance);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  ObjectRef<render::Camera> worldCamera_;
  float planeDistance_ = 100;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Vec2 referenceResolution_{1080, 1920};
  float match_ = 0.5f;
  float scaleFactor_ = 1;

  // What the placement was made from, to skip unchanged frames.
  struct PlacementKey {
    Vec2 screen;
    float scale = 0;
    Vec3 cameraPosition;
    Quat cameraRotation;
    float fov = 0, plane = 0;
    bool camera = false;
    bool operator==(const PlacementKey&) const = default;
  };
  PlacementKey placed_;
  bool hasPlacement_ = false;

  // A nested canvas stands in as a root while the canvas around it is switched off; the pose it had
  // inside is kept here and given back when it belongs to that canvas again.
  struct NestedPose {
    Vec2 pivot;
    Vec3 anchoredPosition;
    Quat localRotation;
    Vec3 localScale;
  };
  void RestoreNestedPose(RectTransform* rt);
  NestedPose nestedPose_;
  bool standingInAsRoot_ = false;
  Canvas* root_ = nullptr;           // rootCanvas() as of rootVersion_
  std::uint64_t rootVersion_ = 0;
};

}  // namespace platform::ui
