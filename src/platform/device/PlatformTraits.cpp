/*
 * Fixes each platform capability at compile time: both are false under Emscripten and true in
 * every other build, desktop included.
 */
#include "platform/device/PlatformTraits.h"

namespace platform::device {

#ifdef __EMSCRIPTEN__
bool OpensStoreLinks() { return false; }
bool SchedulesLocalNotifications() { return false; }
#else
bool OpensStoreLinks() { return true; }
bool SchedulesLocalNotifications() { return true; }
#endif

}  // namespace platform::device
