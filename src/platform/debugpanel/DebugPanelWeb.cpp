// The web build's panel: the options registry without a window. The game registers its options as
// everywhere; F1 opens nothing, and Open() says so once.
#ifdef __EMSCRIPTEN__
#include "platform/debugpanel/DebugPanel.h"

#include "platform/log/Log.h"

namespace platform::debugpanel {
namespace {
DebugPanel* currentPanel = nullptr;
}

DebugPanel::DebugPanel(Presentation& presentation) : presentation_(presentation), available_(false) {
  (void)presentation_;
  currentPanel = this;
}

DebugPanel::~DebugPanel() {
  if (currentPanel == this) currentPanel = nullptr;
}

DebugPanel* DebugPanel::current() { return currentPanel; }

bool DebugPanel::Open() {
  static bool said = false;
  if (!said) log::Info("Debug panel: not part of the web build");
  said = true;
  return false;
}

void DebugPanel::Toggle() { Open(); }

}  // namespace platform::debugpanel
#endif
