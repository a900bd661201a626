#pragma once
// The kinds of popup. Each panel and each request reports one; the numbers are fixed. A new kind is
// one row of the table below: its enumerator, its number and its name come from that row.
#include <cstdint>
#include <string_view>

//   X(enumerator, number)
#define POPUP_TYPES(X) \
  X(Success, 0)        \
  X(Fail, 1)           \
  X(Rate, 2)           \
  X(Update, 3)         \
  X(Notification, 4)   \
  X(Settings, 5)       \
  X(NewEpisode, 6)     \
  X(Episodes, 7)       \
  X(ComingSoon, 8)

enum class PopupType : std::int32_t {
#define POPUP_TYPE_ENUMERATOR(name, number) name = number,
  POPUP_TYPES(POPUP_TYPE_ENUMERATOR)
#undef POPUP_TYPE_ENUMERATOR
};

// The enumerator's name ("Success"), for log lines; "Unknown" for a number outside the list.
std::string_view PopupTypeName(PopupType type);
