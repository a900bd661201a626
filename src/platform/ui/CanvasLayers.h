#pragma once
// Canvases in the order they draw, their graphics in hierarchy order, and pointer hits in the
// reverse of that order.
//
// Draw order: for each camera by depth, its world sprites (back to front) and then the camera-plane
// canvases drawn through it; then the overlay canvases. Within each of those, canvases and nested
// canvases that override sorting go by sorting order, an inner canvas after its outer one when the
// orders tie. Within a canvas, a parent draws before its children and siblings in order.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace platform::ui {

class Canvas;
class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;             // the layer that was hit
  render::Camera* camera = nullptr;     // the camera the canvas draws through; none for overlay
  Vec2 screenPosition;
  Vec3 worldPosition;
  int index = 0;                        // 0 for the front-most hit
};

// Lays out what changed and places the root canvases (cheap when nothing did).
void UpdateCanvases();

// Every graphic under the screen point whose canvas has an enabled raycaster, front-most first.
void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results);

// The whole frame: world sprites and canvases, as described above. outputScale: output pixels per
// screen pixel (texts are rasterised at the size they are shown).
void BuildFrameDrawList(render::DrawList& list, float outputScale = 1);
// The background the frame clears to: the first drawing camera's, else black.
Color FrameBackground();

}  // namespace platform::ui
