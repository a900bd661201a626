#pragma once
// Marks a scene as wired for development; the development start-up path makes one when none exists.
#include "platform/core/Component.h"
#include "popups/PopupType.h"

class GameDebugController : public platform::Component {
 public:
  // Editor setting.
  PopupType popupType{};
};
