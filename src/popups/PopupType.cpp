/*
 * Expands the popup table into switch cases, so names always match the enumerators.
 */
#include "popups/PopupType.h"

std::string_view PopupTypeName(PopupType type) {
  switch (type) {
#define POPUP_TYPE_NAME(name, number) \
  case PopupType::name: return #name;
    POPUP_TYPES(POPUP_TYPE_NAME)
#undef POPUP_TYPE_NAME
  }
  return "Unknown";
}
