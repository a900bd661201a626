#include "wiring/GameInstaller.h"

#include "level/characters/CharacterManager.h"
#include "level/flow/LevelManager.h"
#include "level/orders/OrderManager.h"
#include "level/package/PackageManager.h"
#include "level/slots/DropTarget.h"
#include "level/slots/SlotManager.h"
#include "level/tutorial/TutorialManager.h"
#include "popups/PopupManager.h"
#include "shared/MoneyDisplay.h"
#include "truck/OfferManager.h"
#include "wiring/ContainerManager.h"

namespace {
template <class T>
void BindIfSet(platform::di::Container& container, const platform::ObjectRef<T>& reference) {
  if (T* instance = reference.get()) container.BindInstance<T>(instance);
}

// The drop area, the order and the bag know nothing of each other's events: a food the drop area
// takes is credited to the order, a credited item bounces the bag, and the drop area is open while
// an order runs. Each subscription is owned by its listener and goes with it.
void ConnectDrops(OrderManager* orders, DropTarget* drop, PackageManager* package) {
  if (!orders) return;
  if (drop) {
    drop->OnFoodItemDropped.Add(orders, [orders](const std::shared_ptr<FoodItem>& food) { orders->FoodItemDropped(food); });
    orders->OnOrderStarted.Add(drop, [drop] { drop->OrderStarted(); });
    orders->OnOrderEnded.Add(drop, [drop](float) { drop->OrderEnded(); });
  }
  if (package)
    orders->OnOrderItemDropped.Add(package, [package](const std::shared_ptr<FoodItem>&) { package->OrderItemDropped(); });
}
}  // namespace

void GameInstaller::InstallBindings(platform::di::Container& container) {
  platform::SceneManager::ReleaseUnusedAssets();
  BindIfSet(container, _characterManager);
  BindIfSet(container, _orderManager);
  BindIfSet(container, _dropTarget);
  BindIfSet(container, _levelManager);
  // The level's listeners know it by its events only.
  if (LevelManager* level = _levelManager.get()) container.BindInstance<ILevelEvents>(level);
  BindIfSet(container, _slotManager);
  BindIfSet(container, _popupManager);
  BindIfSet(container, _packageManager);
  BindIfSet(container, _offerManager);
  BindIfSet(container, _tutorialManager);
  BindIfSet(container, _moneyDisplay);
  ConnectDrops(_orderManager.get(), _dropTarget.get(), _packageManager.get());
  GameInstallerContainer = &container;
}

// On a reload the new scene's installer may set the pointer before the old one is destroyed.
// Comparing the addresses keeps the old installer from clearing a pointer that already names the
// new container.
void GameInstaller::OnDestroy() {
  // The container goes with the scene; a later reload sets it again.
  if (GameInstallerContainer && gameObject()->scene() &&
      GameInstallerContainer == &gameObject()->scene()->container())
    GameInstallerContainer = nullptr;
}

void DebugBindingsInstaller::InstallBindings(platform::di::Container& container) {
  ContainerManager::InstallDebugBindings(container);
}
