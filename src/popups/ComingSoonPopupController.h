#pragma once
// Shown when every episode has been played; stays until the level screen is reloaded.
#include "popups/PopupBase.h"

class ComingSoonPopupController : public PopupBase {
 public:
  PopupType type() const override { return PopupType::ComingSoon; }
};
