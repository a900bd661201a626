/*
 * Sorts the canvases that form layers into draw order, then walks the transform tree of each one,
 * either to fill the frame's draw list or to find the graphics under a screen point. Both walks
 * visit nodes in the same order and prune the same subtrees; the raycast then reads layers and
 * candidates backwards, so what draws last is hit first. Both entry points call UpdateCanvases
 * before collecting, because the walks read the resulting rectangles. They also share one static
 * layer list, so neither may run inside the other.
 */
#include "platform/ui/CanvasLayers.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {

struct Layer {
  Canvas* canvas;
  render::Camera* camera;
  int cameraRank;  // position among the cameras; overlays after all of them
  int order;
  int depth;
  // Index in Canvas::all(). As the last sort key it settles full ties, which std::sort would
  // otherwise leave in no fixed order.
  size_t sequence;
};

// Counts the transform itself: a root gives 1, its child 2, null 0. A nested canvas is thus deeper
// than the one around it.
int Depth(const Transform* t) {
  int d = 0;
  for (; t; t = t->parent()) ++d;
  return d;
}

int CameraRank(const render::Camera* camera) {
  const auto& cameras = render::Camera::allCameras();
  for (size_t i = 0; i < cameras.size(); ++i)
    if (cameras[i] == camera) return static_cast<int>(i);
  // A camera missing from the list shares the overlays' rank, so its canvases still draw, in the
  // last loop of BuildFrameDrawList.
  return static_cast<int>(cameras.size());
}

void CollectLayers(std::vector<Layer>& layers) {
  layers.clear();
  const auto& canvases = Canvas::all();
  const int overlayRank = static_cast<int>(render::Camera::allCameras().size());
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* c = canvases[i];
    // A canvas skipped here gets no walk of its own, but the walk of an enclosing layer passes
    // through it unless it overrides sorting.
    if (!c->isLayer() || !c->rectTransform()) continue;
    render::Camera* camera = c->drawCamera();
    layers.push_back({c, camera, camera ? CameraRank(camera) : overlayRank, c->sortingOrder(), Depth(c->transform()), i});
  }
  std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    // Rank outweighs sorting order: with two cameras overlays have rank 2, so an overlay of order
    // -5 still draws after a canvas of order 100 on the second camera.
    if (a.cameraRank != b.cameraRank) return a.cameraRank < b.cameraRank;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.sequence < b.sequence;
  });
}

// The opacity and raycast blocking that groups above a layer's root hand down to it.
void InheritedGroupState(const Transform* root, float& alpha, bool& blocks) {
  alpha = 1;
  blocks = true;
  // Starts at the parent because the walkers apply the root's own group themselves; starting at
  // the root would count its alpha twice.
  for (const Transform* t = root->parent(); t; t = t->parent()) {
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
      alpha *= g->alpha();
      blocks = blocks && g->blocksRaycasts();
      // The group that ignores its parents has already been counted; just the ones above it are
      // left out.
      if (g->ignoreParentGroups()) break;
    }
  }
}

// The first enabled component of each kind on one object, null where there is none.
struct NodeParts {
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  RectMask2D* rectMask = nullptr;
  Mask* mask = nullptr;
  Canvas* canvas = nullptr;
};

// One pass over the components instead of a lookup per kind.
NodeParts PartsOf(GameObject* go) {
  NodeParts p;
  for (auto& c : go->components()) {
    Component* comp = c.get();
    // A disabled mask or group must have no effect. The object's own active state was checked by
    // the walker before this call.
    if (!comp->enabled()) continue;
    if (!p.graphic)
      if (auto* g = ComponentCast<Graphic>(comp)) {
        p.graphic = g;
        continue;
      }
    if (!p.group)
      if (auto* g = ComponentCast<CanvasGroup>(comp)) {
        p.group = g;
        continue;
      }
    if (!p.rectMask)
      if (auto* m = ComponentCast<RectMask2D>(comp)) {
        p.rectMask = m;
        continue;
      }
    if (!p.mask)
      if (auto* m = ComponentCast<Mask>(comp)) {
        p.mask = m;
        continue;
      }
    if (!p.canvas)
      if (auto* cv = ComponentCast<Canvas>(comp)) p.canvas = cv;
  }
  return p;
}

Vec2 ToScreen(const render::Camera* camera, Vec3 world) {
  if (!camera) return {world.x, world.y};
  Vec3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void ScreenQuadOf(const RectTransform* rt, const render::Camera* camera, Vec2 out[4]) {
  Vec3 c[4];
  rt->GetWorldCorners(c);
  for (int i = 0; i < 4; ++i) out[i] = ToScreen(camera, c[i]);
}

// Axis-aligned, so a rotated mask clips to a box larger than itself: a 10 by 10 square turned 45
// degrees gives one about 14.1 wide.
Rect BoundsOf(const Vec2 q[4]) {
  Vec2 lo = q[0], hi = q[0];
  for (int i = 1; i < 4; ++i) {
    lo = {std::min(lo.x, q[i].x), std::min(lo.y, q[i].y)};
    hi = {std::max(hi.x, q[i].x), std::max(hi.y, q[i].y)};
  }
  return Rect::MinMax(lo, hi);
}

// For corners (0,0), (0,10), (10,10), (10,0) the point (5,5) gives -50 on each edge, so it is
// inside; (15,5) gives -150, -50, then +50, and is rejected.
bool QuadContains(const Vec2 q[4], Vec2 p) {
  // Inside a convex quad when p is on the same side of all four edges (either winding).
  float sign = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = q[i], b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // A point on an edge's line takes no side, so points on the border count as inside.
    if (std::fabs(cross) < 1e-6f) continue;
    if (sign == 0)
      sign = cross;
    else if ((cross > 0) != (sign > 0))
      return false;
  }
  return true;
}

// --- drawing ---------------------------------------------------------------------------------

// A subtree scaled to nothing on an axis covers no pixel and takes no hit (a popup before it opens).
bool IsFlattened(const Transform* t) {
  // The local scale is enough inside a walk: a flattened ancestor has already stopped it.
  const Vec3 scale = t->localScale();
  return scale.x == 0 || scale.y == 0;
}

struct DrawWalker {
  UiDrawContext context;
  Canvas* layerCanvas;

  void Walk(Transform* t, float alpha) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || IsFlattened(t)) return;
    NodeParts parts = PartsOf(go);
    // A nested canvas that overrides sorting is drawn on its own turn. The comparison with
    // layerCanvas lets such a canvas be the root of its own walk.
    if (parts.canvas && parts.canvas != layerCanvas && parts.canvas->overrideSorting()) return;
    if (parts.group) alpha = parts.group->ignoreParentGroups() ? parts.group->alpha() : alpha * parts.group->alpha();
    // The context is shared by the whole walk and children overwrite it, so each node sets it
    // before Populate. The alpha parameter is a copy, which keeps siblings independent.
    context.alpha = alpha;

    auto* image = parts.mask ? ComponentCast<Image>(parts.graphic) : nullptr;
    // Without a sprite there is no shape to mask with, and the mask falls back to a rectangular
    // clip below.
    bool alphaMask = image && image->sprite();
    if (parts.graphic && (!parts.mask || parts.mask->showMaskGraphic())) parts.graphic->Populate(context);
    // The object's own graphic is already drawn, outside its own mask; clips and masks apply to
    // children alone.
    if (t->childCount() == 0) return;

    bool clipped = false;
    // A rect mask and a sprite mask on one object both apply. An inverted mask without a sprite
    // clips nothing.
    if (parts.rectMask || (parts.mask && !alphaMask && !parts.mask->inverted())) {
      auto* rt = ComponentCast<RectTransform>(t);
      if (rt) {
        Vec2 q[4];
        ScreenQuadOf(rt, context.camera, q);
        context.list->PushClip(BoundsOf(q));
        // Remembered so that PopClip runs just when PushClip did; a transform that is not a
        // RectTransform pushes nothing.
        clipped = true;
      }
    }
    if (alphaMask) {
      Rect r = image->DrawnRect();
      const Mat4& m = t->localToWorldMatrix();
      Vec2 uv0 = image->sprite()->uvMin(), uv1 = image->sprite()->uvMax();
      // Corners run bottom-left, top-left, top-right, bottom-right. The bottom ones take uv1.y, so
      // v is flipped against the rectangle's y.
      render::DrawVertex v[4] = {{ToScreen(context.camera, m.MultiplyPoint3x4({r.x, r.y, 0})), {uv0.x, uv1.y}},
                                 {ToScreen(context.camera, m.MultiplyPoint3x4({r.x, r.yMax(), 0})), {uv0.x, uv0.y}},
                                 {ToScreen(context.camera, m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0})), {uv1.x, uv0.y}},
                                 {ToScreen(context.camera, m.MultiplyPoint3x4({r.xMax(), r.y, 0})), {uv1.x, uv1.y}}};
      context.list->BeginMask(v, image->sprite()->texture(), parts.mask->inverted(), go->instanceId());
    }
    for (size_t i = 0; i < t->children().size(); ++i) Walk(t->children()[i], alpha);
    // Closed in the reverse order of opening, so the mask ends inside the clip that encloses it.
    if (alphaMask) context.list->EndMask();
    if (clipped) context.list->PopClip();
  }
};

// --- raycasting ------------------------------------------------------------------------------

struct Candidate {
  Graphic* graphic;
  int clip;  // index into the clip list, -1 for none
};

// Gathers possible targets in draw order with the clip each one is under; RaycastAll does the
// point tests afterwards, from the back of the list.
struct RayWalker {
  const render::Camera* camera;
  Canvas* layerCanvas;
  Vec2 point;
  std::vector<Candidate>* candidates;
  std::vector<Rect>* clips;

  void Walk(Transform* t, bool blocks, int clip) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || IsFlattened(t)) return;
    NodeParts parts = PartsOf(go);
    if (parts.canvas && parts.canvas != layerCanvas && parts.canvas->overrideSorting()) return;
    if (parts.group) blocks = parts.group->ignoreParentGroups() ? parts.group->blocksRaycasts() : blocks && parts.group->blocksRaycasts();
    // The walk goes on below a group that does not block, since a deeper group that ignores its
    // parents can turn blocking on again. The candidate keeps the clip from above, not its own
    // mask's.
    if (parts.graphic && blocks && parts.graphic->raycastTarget()) candidates->push_back({parts.graphic, clip});
    if (t->childCount() == 0) return;
    // Here a mask with a sprite also limits hits by its rectangle; the sprite's shape is not
    // consulted.
    if (parts.rectMask || (parts.mask && !parts.mask->inverted())) {
      if (auto* rt = ComponentCast<RectTransform>(t)) {
        Vec2 q[4];
        ScreenQuadOf(rt, camera, q);
        Rect r = BoundsOf(q);
        // Each entry already includes the clips around it, so a candidate needs one index: an
        // outer span of 0 to 100 and an inner one of 50 to 150 leave 50 to 100.
        if (clip >= 0) r = Rect::Intersect(r, (*clips)[static_cast<size_t>(clip)]);
        clips->push_back(r);
        clip = static_cast<int>(clips->size()) - 1;
      }
    }
    for (size_t i = 0; i < t->children().size(); ++i) Walk(t->children()[i], blocks, clip);
  }
};

// The nearest raycaster on the layer's canvas or the canvases around it decides.
bool LayerTakesHits(Canvas* layer) {
  for (Transform* t = layer->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    // A disabled raycaster ends the search too: the layer takes no hits even if a canvas further
    // up has an enabled one.
    if (auto* rc = go->GetComponent<GraphicRaycaster>()) return rc->enabled();
  }
  return false;
}

std::vector<Layer>& LayerScratch() {
  // Kept between calls to reuse its capacity. The pointers in it may be stale until CollectLayers
  // refills it.
  static std::vector<Layer> layers;
  return layers;
}

}  // namespace

void UpdateCanvases() {
  // Roots are placed first, so the layout rebuild works from their current rectangles.
  Canvas::UpdateAllRootPlacements();
  LayoutGroup::RebuildDirty();
}

void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  UpdateCanvases();
  auto& layers = LayerScratch();
  CollectLayers(layers);
  static std::vector<Candidate> candidates;
  static std::vector<Rect> clips;
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (!LayerTakesHits(it->canvas)) continue;
    candidates.clear();
    // Candidates hold indices into this list, so the two are emptied together for each layer.
    clips.clear();
    float alpha;
    bool blocks;
    // Only the blocking flag is used; group opacity does not stop a hit.
    InheritedGroupState(it->canvas->transform(), alpha, blocks);
    RayWalker walker{it->camera, it->canvas, screenPoint, &candidates, &clips};
    walker.Walk(it->canvas->transform(), blocks, -1);
    for (auto c = candidates.rbegin(); c != candidates.rend(); ++c) {
      if (c->clip >= 0 && !clips[static_cast<size_t>(c->clip)].Contains(screenPoint)) continue;
      RectTransform* rt = c->graphic->rectTransform();
      if (!rt) continue;
      Vec2 q[4];
      ScreenQuadOf(rt, it->camera, q);
      if (!QuadContains(q, screenPoint)) continue;
      // The point on the rectangle's plane, for the local test and the hit's world position.
      Vec3 world;
      if (it->camera) {
        // The depth of the rectangle's position serves for the whole rectangle, as a screen point
        // alone does not fix a world point.
        float depth = it->camera->WorldToScreenPoint(rt->position()).z;
        world = it->camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
      } else {
        world = {screenPoint.x, screenPoint.y, rt->position().z};
      }
      Vec3 local = rt->InverseTransformPoint(world);
      if (!c->graphic->IsRaycastLocationValid({local.x, local.y})) continue;
      RaycastResult hit;
      hit.gameObject = c->graphic->gameObject();
      hit.graphic = c->graphic;
      hit.canvas = it->canvas;
      hit.camera = it->camera;
      hit.screenPosition = screenPoint;
      hit.worldPosition = world;
      // Taken before the push, so the front-most hit gets 0.
      hit.index = static_cast<int>(results.size());
      results.push_back(hit);
    }
  }
}

void BuildFrameDrawList(render::DrawList& list, float outputScale) {
  list.Clear();
  UpdateCanvases();
  auto& layers = LayerScratch();
  CollectLayers(layers);
  const auto& cameras = render::Camera::allCameras();
  // Moves forward only, relying on the sort by rank. With two cameras and ranks 0, 1, 1, 2, the
  // first camera draws one layer, the second two, and the last loop the overlay.
  size_t next = 0;
  auto drawLayer = [&](const Layer& layer) {
    float alpha;
    bool blocks;
    InheritedGroupState(layer.canvas->transform(), alpha, blocks);
    DrawWalker walker;
    walker.context.list = &list;
    walker.context.camera = layer.camera;
    walker.context.canvasScale = layer.canvas->scaleFactor();
    walker.context.outputScale = outputScale;
    walker.layerCanvas = layer.canvas;
    walker.Walk(layer.canvas->transform(), alpha);
  };
  for (size_t ci = 0; ci < cameras.size(); ++ci) {
    // World sprites go in before this camera's canvases, so the canvases cover them.
    render::DrawWorldSprites(*cameras[ci], list);
    while (next < layers.size() && layers[next].cameraRank == static_cast<int>(ci)) drawLayer(layers[next++]);
  }
  while (next < layers.size()) drawLayer(layers[next++]);
}

Color FrameBackground() {
  const auto& cameras = render::Camera::allCameras();
  return cameras.empty() ? Color::Black() : cameras.front()->backgroundColor();
}

}  // namespace platform::ui
