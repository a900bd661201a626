#pragma once
// The level screen's 2.5D counter: a perspective main camera over world sprites at depths (the
// episode's background, the queue of customers, the counter with its cash register and paper bag).
// Positions are authored on the 1080 x 1920 reference screen and converted to the world at each
// sprite's depth.
#include "platform/core/Math.h"

namespace platform::render {
class Camera;
}
class CharacterManager;
class PackageManager;
class CashRegisterController;

namespace scenes::level {

inline constexpr float kCameraZ = -10;
inline constexpr float kCameraFieldOfView = 60;
inline constexpr float kFrontPlaneDistance = 5;

// Where a point of the reference screen (pixels, origin bottom-left) lies at world depth z, seen by
// the main camera at rest.
platform::Vec3 WorldAtScreen(platform::Vec2 screenPixels, float z);
// World units per reference-screen pixel at depth z.
float UnitsPerPixelAt(float z);

struct CounterWorld {
  platform::render::Camera* camera = nullptr;
  PackageManager* packageManager = nullptr;
  CharacterManager* characterManager = nullptr;
  CashRegisterController* cashRegister = nullptr;
};

// The camera tagged "MainCamera" and the world around it.
CounterWorld BuildCounterWorld();

}  // namespace scenes::level
