/*
 * Keeps the scene's container in a static pointer from InstallBindings until OnDestroy sets it
 * back to null.
 */
#include "wiring/TruckInstaller.h"

platform::di::Container* TruckInstaller::TruckInstallerContainer = nullptr;

void TruckInstaller::InstallBindings(platform::di::Container& container) {
  platform::SceneManager::ReleaseUnusedAssets();
  TruckInstallerContainer = &container;
}

void TruckInstaller::OnDestroy() { TruckInstallerContainer = nullptr; }
