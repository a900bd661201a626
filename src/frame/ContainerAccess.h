#pragma once
// The containers' static access points, for code that is not injected. The wiring owns and sets
// them: `ContainerManager` (src/wiring/) is a MainContainerAccess and `GameInstaller` a
// GameContainerAccess, so `ContainerManager::MainContainer` and `GameInstaller::GameInstallerContainer`
// name the same pointers there. A subsystem reads them through these bases and never includes the wiring.
namespace platform::di {
class Container;
}

class MainContainerAccess {
 public:
  // Set by the Opening scene's installer (or the development wiring); nullptr before.
  static platform::di::Container* MainContainer;
};

class GameContainerAccess {
 public:
  // The Game scene's container while the scene is loaded; nullptr otherwise.
  static platform::di::Container* GameInstallerContainer;
};
