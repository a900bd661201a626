#pragma once
// The "ui_interaction" report of the popups and buttons: the name of what was shown or tapped
// ("settings", "rate_button", "episodes"...). The analytics manager implements this and binds it in
// the project-wide container; while nothing is bound the reports are skipped.
#include <string>

class IUiAnalytics {
 public:
  virtual ~IUiAnalytics() = default;
  virtual void UiInteraction(const std::string& uiName) = 0;
};

// The bound analytics, or nullptr.
IUiAnalytics* FindUiAnalytics();
// Reports through the bound analytics; nothing when none is bound.
void ReportUiInteraction(const std::string& uiName);
