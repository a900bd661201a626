/*
 * Polls the store about once a second, on unscaled time so that a changed time scale does not slow
 * the checks, and shows one toast per stretch of trouble.
 */
#include "popups/SaveTroubleNotice.h"

#include "frame/LogManager.h"
#include "platform/storage/Store.h"
#include "popups/InfoText.h"

void SaveTroubleNotice::Awake() { platform::DontDestroyOnLoad(gameObject()); }

void SaveTroubleNotice::Update() {
  _sinceCheck += platform::Time::unscaledDeltaTime();
  if (_sinceCheck < kCheckInterval) return;
  _sinceCheck = 0;
  const bool trouble = platform::Store().CannotSaveForSpace();
  if (!trouble) {
    _told = false;
    return;
  }
  if (_told) return;
  // Left unmarked while no toast exists, so the next check tries again.
  InfoText* toast = InfoText::instance.get();
  if (!toast) return;
  _told = true;
  toast->Show(InfoText::Type::CannotSave);
  LogManager::Log(this, "the player is told that progress cannot be saved");
}
