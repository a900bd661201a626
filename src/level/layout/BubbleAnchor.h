#pragma once
// Keeps the order bubble with the customer who orders: the tail's tip a fixed gap above that
// customer's own head (measured once, as the customer stands at the counter, so an idle bob does not
// shake the bubble), the bubble to the tail's right, inside the screen's side margins and never
// higher than the layout put it under the top bar. The tail slides along the bubble's lower edge
// when the bubble meets the screen's edge. It sits on an object that stays active and places the
// bubble while it is hidden too, so the bubble shows in its place from its first frame.
#include "platform/core/Engine.h"

namespace platform::ui {
class RectTransform;
}  // namespace platform::ui
class CharacterManager;
class CharacterController;

class BubbleAnchor : public platform::Component {
 public:
  // Editor settings (set by the scene builder).
  platform::ObjectRef<platform::ui::RectTransform> _bubble;
  platform::ObjectRef<platform::ui::RectTransform> _tail;
  platform::ObjectRef<CharacterManager> _characters;
  platform::ObjectRef<platform::ui::RectTransform> _topBar;
  float _marginUnderTopBar = 40;
  // Canvas units from the top of the head's pictures (which keep a margin of about 40 over the hair)
  // to the tail's tip.
  float _gapOverHead = -18;
  float _tailReach = 80;     // from the bubble's lower edge down to the tail's tip
  float _tailTipX = 15;      // the tip, from the tail's anchor point, along x
  float _tailMinX = 110;     // the tail's anchor point stays clear of the bubble's rounded corners
  float _sideMargin = 24;

  void LateUpdate() override;

 private:
  // The ordering customer's head in the canvas (units, from the bottom left): centre x and top.
  bool MeasureHead(CharacterController& customer, platform::Vec2& head) const;
  void Place(platform::Vec2 head);

  platform::ObjectRef<CharacterController> _measured;
  platform::Vec2 _head{0, 0};
};
