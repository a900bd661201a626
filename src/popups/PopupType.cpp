/*
 * Turns a popup kind into a fixed name through a switch.
 */
#include "popups/PopupType.h"

std::string_view PopupTypeName(PopupType type) {
  switch (type) {
    case PopupType::Success: return "Success";
    case PopupType::Fail: return "Fail";
    case PopupType::Rate: return "Rate";
    case PopupType::Update: return "Update";
    case PopupType::Notification: return "Notification";
    case PopupType::Settings: return "Settings";
    case PopupType::NewEpisode: return "NewEpisode";
    case PopupType::Episodes: return "Episodes";
    case PopupType::ComingSoon: return "ComingSoon";
  }
  // Reached when a number outside the enumerators was cast to PopupType; the switch itself has no
  // default.
  return "Unknown";
}
