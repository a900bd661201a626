#include "popups/UrlButton.h"

#include "frame/LogManager.h"
#include "platform/device/Device.h"
#include "platform/ui/EventSystem.h"

void UrlButton::OnPointerClick(platform::ui::PointerEventData&) {
  // A button that already took this frame's tap keeps it.
  if (auto* events = platform::ui::EventSystem::current(); events && events->currentSelectedGameObject()) return;
  if (_url.empty()) {
    LogManager::LogWarning(this, "no address to open");
    return;
  }
  platform::device::OpenUrl(_url);
}
