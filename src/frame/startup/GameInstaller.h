#pragma once
// The Game scene's installer: registers the scene's managers in the scene's own container. The
// level, popup, tutorial and offer managers are added to it as they are built.
#include "platform/di/Container.h"
#include "platform/scenes/SceneManager.h"

class GameInstaller : public platform::Installer {
 public:
  // The Game scene's container while the scene is loaded; nullptr otherwise.
  static platform::di::Container* GameInstallerContainer;

  void InstallBindings(platform::di::Container& container) override;
  void OnDestroy() override;
};

// The Game scene started on its own during development: wires the run-wide services first. It sits
// before the GameInstaller in the scene so its services exist when the scene's objects are injected.
class DebugBindingsInstaller : public platform::Installer {
 public:
  void InstallBindings(platform::di::Container& container) override;
};
