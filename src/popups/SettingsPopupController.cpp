/*
 * Links the settings panel's switches to the settings manager in both directions. SetParts comes
 * first, then OnInject attaches listeners that pass each change on, and Present copies the stored
 * values back to the switches before the base class shows the panel. The notification switch has
 * an extra step, as the system may refuse the permission after the player has turned it on.
 */
#include "popups/SettingsPopupController.h"

#include "data/GameConfigManager.h"
#include "data/SettingsManager.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "popups/IUiAnalytics.h"
#include "popups/RatingHelper.h"
#include "popups/ToggleButton.h"

void SettingsPopupController::SetParts(const Parts& parts) {
  _rateButton = parts.rateButton;
  _musicToggle = parts.musicToggle;
  _soundToggle = parts.soundToggle;
  _vibrationToggle = parts.vibrationToggle;
  _notifToggle = parts.notifToggle;
  _versionText = parts.versionText;
}

ButtonBase* SettingsPopupController::rateButton() const { return _rateButton.get(); }

// The listeners use _settingsManager without a check, so it must be set before a switch changes. A
// part that is missing at this point gets no listener.
void SettingsPopupController::OnInject(SettingsManager* settingsManager, Config::GameConfigManager* gameConfigManager) {
  _settingsManager = settingsManager;
  if (ToggleButton* music = _musicToggle.get())
    music->OnStateChanged.Add(this, [this](bool on) { _settingsManager->MusicSettingChanged(on); });
  if (ToggleButton* sound = _soundToggle.get())
    sound->OnStateChanged.Add(this, [this](bool on) { _settingsManager->SoundSettingChanged(on); });
  if (ToggleButton* vibration = _vibrationToggle.get())
    vibration->OnStateChanged.Add(this, [this](bool on) { _settingsManager->VibrationSettingChanged(on); });
  if (ToggleButton* notif = _notifToggle.get())
    notif->OnStateChanged.Add(this, [this](bool on) { _notifToggle_OnStateChanged(on); });
  if (ButtonBase* rate = _rateButton.get()) rate->OnClickEvent.Add(this, [] { RatingHelper::OnRateClicked(); });
  if (platform::ui::Text* version = _versionText.get(); version && gameConfigManager)
    version->SetText(gameConfigManager->GameVersion());
}

void SettingsPopupController::_notifToggle_OnStateChanged(bool on) {
  // The answer may arrive after the popup is gone, so the callback holds a checked reference
  // instead of this.
  platform::ObjectRef<SettingsPopupController> self(this);
  _settingsManager->NotifSettingChanged(on, [self](bool granted) {
    // On iOS a refused permission leaves notifications off: the switch follows.
    SettingsPopupController* popup = self.get();
    if (!popup || granted || platform::device::Os() != platform::device::OsFamily::Ios) return;
    // SetState raises the change event, so the settings manager is told "off" as well. If the
    // switch is still sliding to "on", the request waits for that animation.
    if (ToggleButton* notif = popup->_notifToggle.get()) notif->SetState(false);
  });
}

void SettingsPopupController::Present(std::shared_ptr<PopupRequestBase> request) {
  if (_settingsManager) {
    const Settings& settings = _settingsManager->settings();
    // SetState here would send the stored values back to the manager as if the player had changed
    // them.
    if (ToggleButton* music = _musicToggle.get()) music->SetInitialState(settings.music);
    if (ToggleButton* sound = _soundToggle.get()) sound->SetInitialState(settings.effects);
    if (ToggleButton* vibration = _vibrationToggle.get()) vibration->SetInitialState(settings.vibration);
    if (ToggleButton* notif = _notifToggle.get()) notif->SetInitialState(settings.notification);
  }
  PopupBase::Present(std::move(request));
  ReportUiInteraction("settings");
}
