/*
 * Maps event values to their enumeration names and derives the lower-case, underscored names from
 * those.
 */
#include "analytics/GenericAnalyticEvent.h"

#include <array>
#include <cctype>

namespace Helpers::AnalyticsManager {

namespace {

// Indexed by the enum's number, so order and length must follow it: entry 10 is "IAPTransaction".
constexpr std::array<const char*, 19> kNames = {
    "None",           "LevelStart", "LevelFail",     "LevelComplete", "LevelQuit",        "LevelUp",
    "TutorialStart",  "TutorialStep", "TutorialComplete", "StoreItemClick", "IAPTransaction", "AdStart",
    "AdComplete",     "AdSkip",     "ScreenVisit",   "SocialShare",   "GameStart",        "GameOver",
    "WatchAndContinuePopup"};

}  // namespace

std::string GenericAnalyticEventName(GenericAnalyticEvent ev) {
  // A negative value turns into a huge index, so the one comparison below rejects both ends.
  const auto index = static_cast<std::size_t>(ev);
  return index < kNames.size() ? kNames[index] : "";
}

std::string ToGenericString(GenericAnalyticEvent ev) {
  // The rule below would join the capitals into "iaptransaction".
  if (ev == GenericAnalyticEvent::IAPTransaction) return "iap_transaction";
  const std::string name = GenericAnalyticEventName(ev);
  std::string text;
  // Starts true so that the first capital gets no underscore: "AdStart" becomes "ad_start", not
  // "_ad_start".
  bool afterCapital = true;
  for (char c : name) {
    if (std::isupper(static_cast<unsigned char>(c))) {
      if (!afterCapital) text += '_';
      text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      afterCapital = true;
    } else {
      text += c;
      afterCapital = false;
    }
  }
  return text;
}

}  // namespace Helpers::AnalyticsManager
