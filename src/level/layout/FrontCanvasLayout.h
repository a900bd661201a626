#pragma once
// Keeps the front canvas out of the screen's unsafe bands: the top bar grows under a notch and the
// order bubble keeps its distance from it; the desk, the slots and the glass rise above the bottom
// band, and the main camera follows them so the counter moves up the screen by the same fraction.
#include "level/slots/SlotGrid.h"
#include "platform/core/Engine.h"

namespace platform::render {
class Camera;
}
namespace platform::ui {
class Canvas;
class RectTransform;
}  // namespace platform::ui
class ILevelEvents;
class PackageManager;

class FrontCanvasLayout : public platform::Component {
 public:
  // Share of the top unsafe band the top bar grows by.
  static constexpr float kTopBarGrowth = 0.75f;
  // Screens the slot grid finds narrow (SlotGrid::narrowAspect, width / height) lower the desk into
  // the bottom band.
  static constexpr float kNarrowAspect = SlotGrid{}.narrowAspect;
  // Share of the slot area's height the desk is lowered by on narrow screens.
  static constexpr float kNarrowLowering = 0.2f;

  // Editor settings (set by the scene builder).
  platform::ObjectRef<platform::ui::RectTransform> _topBarRect, _orderBubbleRect;
  float _minMarginTopBarBuble = 40;
  platform::ObjectRef<platform::ui::RectTransform> _bottomContainer, _desk, _slots, _glassInner;
  platform::ObjectRef<platform::render::Camera> _camera;

  void OnInject(PackageManager* packageManager, ILevelEvents* levelManager);
  void Start() override;

  void TopLayout();
  void BottomLayout();

 private:
  float ToCanvasUnits(float pixels) const;

  PackageManager* _packageManager = nullptr;
  platform::ObjectRef<platform::ui::Canvas> _canvas;
  bool _isFirstLayout = true;
  bool _topLaidOut = false;
  float _bottomContainerInitialY = 0, _deskInitialY = 0, _slotsInitialY = 0, _glassInnerInitialY = 0;
  float _cameraInitialY = 0;
};
