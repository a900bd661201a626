#pragma once
// The kinds of popup. Each panel and each request reports one; the numbers are fixed.
#include <cstdint>
#include <string_view>

enum class PopupType : std::int32_t {
  Success = 0,
  Fail = 1,
  Rate = 2,
  Update = 3,
  Notification = 4,
  Settings = 5,
  NewEpisode = 6,
  Episodes = 7,
  ComingSoon = 8,
};

// The enumerator's name ("Success"), for log lines; "Unknown" for a number outside the list.
std::string_view PopupTypeName(PopupType type);
