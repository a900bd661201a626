#pragma once
// The project-wide container for code that is not injected, and the development wiring that brings
// the run-wide services up when the Game scene is started without the Opening scene.
#include "frame/ContainerAccess.h"

class ContainerManager : public MainContainerAccess {
 public:
  // Wires the run-wide services into the parent of `container`; nothing when a normal start-up has
  // already run.
  static void InstallDebugBindings(platform::di::Container& container);
};
