#pragma once
// The layers above a presentation's canvases: the debug options panel and the immediate-mode layer.
// The runner makes them over its presentation and hands them to the program's setup; tests make
// them over theirs. They go before the presentation does.
#include "platform/debugpanel/DebugPanel.h"
#include "platform/immediate/Gui.h"

namespace platform {

class Presentation;

struct ScreenOverlays {
  explicit ScreenOverlays(Presentation& presentation) : debugPanel(presentation), gui(presentation) {}
  ScreenOverlays(const ScreenOverlays&) = delete;
  ScreenOverlays& operator=(const ScreenOverlays&) = delete;

  // Made first: it draws on top, so its hooks see the pointer first.
  debugpanel::DebugPanel debugPanel;
  immediate::Gui gui;
};

}  // namespace platform
