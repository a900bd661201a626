#pragma once
// Hides a level object while the truck view shows (a canvas is only switched off) and brings it back
// at the next level load.
#include "platform/core/Engine.h"

class ILevelEvents;
class OfferManager;

class DisableOnTruck : public platform::Component {
 public:
  // Editor settings.
  bool _overrideCanvasDisable = false;
  bool _enableOnLevelLoad = true;

  // Either may be absent (an object outside the Game scene).
  void OnInject(OfferManager* offerManager, ILevelEvents* levelManager);

  bool isCanvas() const { return _isCanvas; }

 private:
  void SetShown(bool shown);

  bool _isCanvas = false;
};
