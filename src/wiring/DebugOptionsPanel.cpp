/*
 * Registers the options with the current panel and sets its title; without an available panel it
 * does nothing.
 */
#include "wiring/DebugOptionsPanel.h"

#include "debug/DebugOptions.h"
#include "platform/debugpanel/DebugPanel.h"

void RegisterDebugOptions() {
  platform::debugpanel::DebugPanel* panel = platform::debugpanel::DebugPanel::current();
  if (!panel || !panel->available()) return;
  panel->SetTitle("Debug options");
  DebugOptions::Current().Register(panel->options());
}
