#include "frame/startup/GameInstaller.h"

#include "frame/startup/ContainerManager.h"

platform::di::Container* GameInstaller::GameInstallerContainer = nullptr;

void GameInstaller::InstallBindings(platform::di::Container& container) {
  platform::SceneManager::ReleaseUnusedAssets();
  // CharacterManager, OrderManager, DropTarget, LevelManager, SlotManager, PopupManager,
  // PackageManager, TutorialManager and OfferManager are bound here, in that order, by the issues
  // that build them.
  GameInstallerContainer = &container;
}

void GameInstaller::OnDestroy() {
  // The container goes with the scene; a later reload sets it again.
  GameInstallerContainer = nullptr;
}

void DebugBindingsInstaller::InstallBindings(platform::di::Container& container) {
  ContainerManager::InstallDebugBindings(container);
}
