#include "truck/DisableOnTruck.h"

#include "level/flow/LevelManager.h"
#include "platform/ui/Canvas.h"
#include "truck/OfferManager.h"

void DisableOnTruck::OnInject(OfferManager* offerManager, LevelManager* levelManager) {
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
