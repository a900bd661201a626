#pragma once
// What the build's platform can do, where a phone app and a web page differ.

namespace platform::device {

// Store links (market://, itms-apps://) open the store app; a web page can open only web addresses.
bool OpensStoreLinks();
// Local notifications can be scheduled for later; a web page cannot (nothing runs once it is closed).
bool SchedulesLocalNotifications();

}  // namespace platform::device
