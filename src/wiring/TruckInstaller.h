#pragma once
// The Truck scene's installer; it registers nothing and only publishes the scene's container.
#include "platform/di/Container.h"
#include "platform/core/SceneManager.h"

class TruckInstaller : public platform::Installer {
 public:
  static platform::di::Container* TruckInstallerContainer;

  void InstallBindings(platform::di::Container& container) override;
  void OnDestroy() override;
};
