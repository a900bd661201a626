/*
 * Shifts the canvas and camera by the unsafe bands, converted from pixels to canvas units. The top
 * is laid out once, because its growth is added to the current size; the bottom is laid out again
 * at each level load, from positions remembered on the first pass.
 */
#include "level/layout/FrontCanvasLayout.h"

#include <cmath>

#include "level/package/PackageManager.h"
#include "level/slots/SlotManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shared/ILevelEvents.h"
#include "shared/SafeArea.h"

using namespace platform;

void FrontCanvasLayout::OnInject(PackageManager* packageManager, ILevelEvents* levelManager) {
  _packageManager = packageManager;
  if (levelManager) levelManager->OnLevelLoadStart.Add(this, [this] { BottomLayout(); });
}

void FrontCanvasLayout::Start() {
  TopLayout();
  BottomLayout();
}

float FrontCanvasLayout::ToCanvasUnits(float pixels) const {
  const float scale = _canvas ? _canvas->scaleFactor() : 1.0f;
  // At a scale of 2, 120 pixels become 60 units; a scale of zero leaves the value as it is.
  return scale > 0 ? pixels / scale : pixels;
}

void FrontCanvasLayout::TopLayout() {
  // A second pass would add the growth to a bar that has already grown.
  if (_topLaidOut) return;
  _topLaidOut = true;
  if (!_canvas) _canvas = GetComponent<ui::Canvas>();
  if (_canvas) _canvas->UpdateRootPlacement();
  ui::RectTransform* topBar = _topBarRect.get();
  if (!topBar) return;
  const Vec2 size = topBar->sizeDelta();
  topBar->SetSizeDelta({size.x, size.y + kTopBarGrowth * ToCanvasUnits(SafeArea::topAreaHeight())});
  ui::RectTransform* bubble = _orderBubbleRect.get();
  if (!bubble) return;
  // Positions run downwards as negative numbers. A bar of 200 with a margin of 40 gives -240: a
  // bubble at -180 moves down to it, one at -300 stays.
  const float limit = -(topBar->rect().height + _minMarginTopBarBuble);
  const Vec2 position = bubble->anchoredPosition();
  if (position.y > limit) bubble->SetAnchoredPosition({position.x, limit});
}

void FrontCanvasLayout::BottomLayout() {
  if (!_canvas) _canvas = GetComponent<ui::Canvas>();
  if (_canvas) _canvas->UpdateRootPlacement();
  render::Camera* camera = _camera.get();
  ui::RectTransform *desk = _desk.get(), *container = _bottomContainer.get(), *slots = _slots.get(),
                    *glass = _glassInner.get();
  // Later passes start from these values, so repeated level loads do not add up the shifts.
  if (_isFirstLayout) {
    if (container) _bottomContainerInitialY = container->offsetMax().y;
    if (desk) _deskInitialY = desk->anchoredPosition().y;
    if (slots) _slotsInitialY = slots->offsetMin().y;
    if (glass) _glassInnerInitialY = glass->anchoredPosition().y;
    if (camera) _cameraInitialY = camera->transform()->position().y;
  }
  const SlotManager* slotManager = slots ? slots->gameObject()->GetComponent<SlotManager>() : nullptr;
  const SlotGrid grid = slotManager ? slotManager->_grid : SlotGrid{};
  const bool narrow = camera && grid.IsNarrow(camera->aspect());
  // A slot area 500 high lowers the desk by 100 on a narrow screen; with a raise of 60 it ends 40
  // below its start.
  const float extra = narrow && slots ? kNarrowLowering * slots->rect().height : 0.0f;
  const float raise = ToCanvasUnits(SafeArea::bottomAreaHeight());

  if (desk) desk->SetAnchoredPosition({desk->anchoredPosition().x, _deskInitialY + raise - extra});
  if (container) container->SetOffsetMax({container->offsetMax().x, _bottomContainerInitialY + raise - extra});
  if (slots) slots->SetOffsetMin({slots->offsetMin().x, _slotsInitialY + raise});
  if (glass) glass->SetAnchoredPosition({glass->anchoredPosition().x, _glassInnerInitialY + raise});

  if (camera && _packageManager && _canvas) {
    const float depth = std::fabs(camera->transform()->position().z - _packageManager->GetPackagePosition().z);
    // The height the camera sees at the package's distance, which converts canvas units to world
    // units.
    const float viewHeight = 2 * depth * std::tan(camera->fieldOfView() * 0.5f * kDeg2Rad);
    const float canvasHeight = _canvas->rectTransform() ? _canvas->rectTransform()->rect().height : 0.0f;
    if (canvasHeight > 0) {
      Vec3 position = camera->transform()->position();
      // Lowering the camera moves the world up the screen. A net raise of 100 on a canvas 2000
      // high is a twentieth, so a view height of 10 lowers the camera by 0.5.
      position.y = _cameraInitialY - viewHeight * (raise - extra) / canvasHeight;
      camera->transform()->SetPosition(position);
    }
  }
  _isFirstLayout = false;
}
