#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"

#include <emscripten.h>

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
// clang-format on

namespace platform::web {

void DataFolderChanged() { engine_sync_data_folder(); }

void RunEnded() {
  CloseStore();
  engine_sync_data_folder();
}

bool OpenInNewTab(const std::string& url) { return engine_open_in_new_tab(url.c_str()) != 0; }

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
