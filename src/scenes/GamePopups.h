#pragma once
// The Game scene's popups: the popup manager with its dimmer, the registered panels (success,
// failure, new episode, coming soon, ...) and the money claim animation, on a layer of their own
// above the level screen.
//
// A popup is added in one place: its controller (a PopupBase in src/popups/ whose type() names it)
// and its builder, registered together as one row of the registry in GamePopups.cpp:
//
//   PopupBase* BuildSettings(platform::Transform* layer);  // makes the panel, adds the controller
//   {PopupType::Settings, BuildSettings},
//
// The builder tags the panel's buttons with UI roles (close, next, ...); the registry tags the panel
// itself as a "popup" labelled with its type's name, so the player bot finds it and its buttons
// without knowing its class. The manager presents a request on the panel whose type matches.
#include <span>

#include "popups/PopupType.h"

namespace platform {
class Transform;
}
namespace platform::ui {
class RectTransform;
}
class PopupBase;
class PopupManager;

namespace scenes {

struct PopupRegistration {
  PopupType type;
  // Builds the panel under the popups' layer, inactive, with its controller; returns the controller.
  PopupBase* (*build)(platform::Transform* layer);
};

// Every registered popup of the Game scene, in drawing order.
std::span<const PopupRegistration> GamePopupRegistry();

// Builds under the front canvas's root; call it after the rest of the level screen so the popups
// draw on top. moneyCounter is where the claimed coins land (the level screen's money counter); when
// absent they fly to the top of the screen.
PopupManager* BuildGamePopups(platform::Transform* frontCanvasRoot, platform::ui::RectTransform* moneyCounter);

}  // namespace scenes
