#pragma once
// Masks limit what an object's children draw.
// - RectMask2D: to the object's rectangle (a clip rectangle on the screen; cheap).
// - Mask: to the alpha of the object's own picture (its Image's sprite), so a round picture gives a
//   round window; the picture itself is drawn only when showMaskGraphic is set. An inverted mask
//   does the opposite: children show everywhere except where the picture is opaque (the dimmer with
//   a round opening).
// Pointer hits on masked children count only inside the mask's rectangle (not for inverted masks).
#include "platform/core/Component.h"

namespace platform::ui {

class RectMask2D : public Component {};

class Mask : public Component {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }
  bool inverted() const { return inverted_; }
  void SetInverted(bool v) { inverted_ = v; }

 private:
  bool showMaskGraphic_ = true;
  bool inverted_ = false;
};

}  // namespace platform::ui
