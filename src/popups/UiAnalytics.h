#pragma once
// The "ui_interaction" report of the popups and buttons: the name of what was shown or tapped
// ("settings", "rate_button", "episodes"...), sent through the run's analytics manager; nothing
// while there is none (a bare test scene).
#include <string>

void ReportUiInteraction(const std::string& uiName);
