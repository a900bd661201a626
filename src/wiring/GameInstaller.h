#pragma once
// The Game scene's installer: registers the scene's managers in the scene's own container. The scene
// builder sets the references to the managers it has placed; a reference left empty is not bound.
#include "frame/ContainerAccess.h"
#include "platform/base/Object.h"
#include "platform/di/Container.h"
#include "platform/core/SceneManager.h"

class CharacterManager;
class DropTarget;
class LevelManager;
class MoneyDisplay;
class OfferManager;
class TutorialManager;
class OrderManager;
class PackageManager;
class PopupManager;
class SlotManager;

class GameInstaller : public platform::Installer, public GameContainerAccess {
 public:
  // Editor settings (set by the scene builder). The tutorial manager joins them, between the package
  // and the offer managers, when it is built.
  platform::ObjectRef<CharacterManager> _characterManager;
  platform::ObjectRef<OrderManager> _orderManager;
  platform::ObjectRef<DropTarget> _dropTarget;
  platform::ObjectRef<LevelManager> _levelManager;
  platform::ObjectRef<SlotManager> _slotManager;
  platform::ObjectRef<PopupManager> _popupManager;
  platform::ObjectRef<PackageManager> _packageManager;
  platform::ObjectRef<OfferManager> _offerManager;
  platform::ObjectRef<TutorialManager> _tutorialManager;
  platform::ObjectRef<MoneyDisplay> _moneyDisplay;

  void InstallBindings(platform::di::Container& container) override;
  void OnDestroy() override;
};

// The Game scene started on its own during development: wires the run-wide services first. It sits
// before the GameInstaller in the scene so its services exist when the scene's objects are injected.
class DebugBindingsInstaller : public platform::Installer {
 public:
  void InstallBindings(platform::di::Container& container) override;
};
