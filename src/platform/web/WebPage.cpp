#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/storage/Store.h"
#include "platform/web/TouchRelay.h"

// clang-format off
EM_JS(void, engine_sync_data_folder, (), {
  if (typeof Module.engineSyncDataFolder === 'function') Module.engineSyncDataFolder();
});

EM_JS(int, engine_open_in_new_tab, (const char* url), {
  // With noopener the browser answers null though the tab opened: only a throw is a refusal.
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, engine_vibrate, (int milliseconds), {
  if (typeof navigator.vibrate === 'function') {
    try { navigator.vibrate(milliseconds); } catch (e) {}
  }
});
// clang-format on

namespace platform::web {

void DataFolderChanged() { engine_sync_data_folder(); }

void RunEnded() {
  CloseStore();
  engine_sync_data_folder();
}

void Vibrate(int milliseconds) { engine_vibrate(milliseconds); }

bool OpenInNewTab(const std::string& url) {
  // Only web addresses: another scheme (market://, itms-apps://) means nothing to a phone's browser.
  std::string scheme = url.substr(0, std::min<std::size_t>(url.size(), 8));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme.rfind("https://", 0) != 0 && scheme.rfind("http://", 0) != 0) {
    log::Error(fmt::format("Page: {} is not a web address; a page opens only web addresses", url));
    return false;
  }
  return engine_open_in_new_tab(url.c_str()) != 0;
}

void InstallHooks() {
  device::SetAddressOpener(OpenInNewTab);
  Input::SetGestureRelay({RelayGesture, RelayedGestureRunning});
}

}  // namespace platform::web

// Called by the page when it is hidden (another tab, the phone's home screen, the tab closing): what
// the store holds reaches the file, and the page writes the data folder back.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_page_hidden() {
  platform::Store().Flush();
  engine_sync_data_folder();
}
#endif
