#pragma once
// The generic events a backend understands, and the names they are sent under.
#include <cstdint>
#include <string>

namespace Helpers::AnalyticsManager {

enum class GenericAnalyticEvent : std::int32_t {
  None = 0,
  LevelStart = 1,
  LevelFail = 2,
  LevelComplete = 3,
  LevelQuit = 4,
  LevelUp = 5,
  TutorialStart = 6,
  TutorialStep = 7,
  TutorialComplete = 8,
  StoreItemClick = 9,
  IAPTransaction = 10,
  AdStart = 11,
  AdComplete = 12,
  AdSkip = 13,
  ScreenVisit = 14,
  SocialShare = 15,
  GameStart = 16,
  GameOver = 17,
  WatchAndContinuePopup = 18,
};

// The value's name as written in the enumeration ("LevelStart"); "" for a value outside it.
std::string GenericAnalyticEventName(GenericAnalyticEvent ev);
// The name an event is sent under: "level_start" for LevelStart; a run of capitals stays joined
// ("IAPTransaction" is the fixed "iap_transaction").
std::string ToGenericString(GenericAnalyticEvent ev);

}  // namespace Helpers::AnalyticsManager
