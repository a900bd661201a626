#pragma once
// Lists the game's debug options in the engine's debug options panel (F1), where the panel is
// available: in development builds.
void RegisterDebugOptions();
