#pragma once
// The project-wide container for code that is not injected, and the development wiring that brings
// the run-wide services up when the Game scene is started without the Opening scene.
namespace platform::di {
class Container;
}

class ContainerManager {
 public:
  // Set by the Opening scene's installer (or the development wiring); nullptr before.
  static platform::di::Container* MainContainer;

  // Wires the run-wide services into the parent of `container`; nothing when a normal start-up has
  // already run.
  static void InstallDebugBindings(platform::di::Container& container);
};
