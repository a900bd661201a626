#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include "platform/log/Log.h"
#include "platform/storage/Store.h"

// clang-format off
EM_JS(void, quobble_sync_data_folder, (), {
  if (typeof Module.quobbleSyncDataFolder === 'function') Module.quobbleSyncDataFolder();
});

EM_JS(int, quobble_open_in_new_tab, (const char* url), {
  // With noopener the browser answers null though the tab opened: only a throw is a refusal.
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, quobble_vibrate, (int milliseconds), {
  if (typeof navigator.vibrate === 'function') {
    try { navigator.vibrate(milliseconds); } catch (e) {}
  }
});
// clang-format on

namespace platform::web {

void DataFolderChanged() { quobble_sync_data_folder(); }

void RunEnded() {
  CloseStore();
  quobble_sync_data_folder();
}

void Vibrate(int milliseconds) { quobble_vibrate(milliseconds); }

bool OpenInNewTab(const std::string& url) { return quobble_open_in_new_tab(url.c_str()) != 0; }

}  // namespace platform::web

// Called by the page when it is hidden (another tab, the phone's home screen, the tab closing): what
// the store holds reaches the file, and the page writes the data folder back.
extern "C" EMSCRIPTEN_KEEPALIVE void quobble_page_hidden() {
  platform::Store().Flush();
  quobble_sync_data_folder();
}
#endif
