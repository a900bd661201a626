/*
 * Subscribes to the truck and level events on injection and turns both into one shown flag,
 * applied to the canvas or to the whole object.
 */
#include "truck/DisableOnTruck.h"

#include "platform/ui/Canvas.h"
#include "shared/ILevelEvents.h"
#include "truck/OfferManager.h"

void DisableOnTruck::OnInject(OfferManager* offerManager, ILevelEvents* levelManager) {
  // Settled before the subscriptions below, because SetShown reads it.
  _isCanvas = GetComponent<platform::ui::Canvas>() != nullptr && !_overrideCanvasDisable;
  if (offerManager) offerManager->OnTruckScenePresented.Add(this, [this] { SetShown(false); });
  if (levelManager && _enableOnLevelLoad) levelManager->OnLevelLoadStart.Add(this, [this] { SetShown(true); });
}

void DisableOnTruck::SetShown(bool shown) {
  if (_isCanvas) {
    if (auto* canvas = GetComponent<platform::ui::Canvas>()) canvas->SetEnabled(shown);
    return;
  }
  gameObject()->SetActive(shown);
}
