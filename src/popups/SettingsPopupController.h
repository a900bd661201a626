#pragma once
// The settings popup: the music, sound, vibration and notification switches bound to the stored
// settings, a rate button (the popup stays open) and the game's version.
#include "popups/PopupBase.h"

namespace Config {
class GameConfigManager;
}
namespace platform::ui {
class Text;
}
class SettingsManager;
class ToggleButton;

class SettingsPopupController : public PopupBase {
 public:
  // Scene settings.
  struct Parts {
    ButtonBase* rateButton = nullptr;
    ToggleButton* musicToggle = nullptr;
    ToggleButton* soundToggle = nullptr;
    ToggleButton* vibrationToggle = nullptr;
    ToggleButton* notifToggle = nullptr;
    platform::ui::Text* versionText = nullptr;
  };
  void SetParts(const Parts& parts);

  // Connects the switches and the rate button, and writes the version once.
  void OnInject(SettingsManager* settingsManager, Config::GameConfigManager* gameConfigManager);

  PopupType type() const override { return PopupType::Settings; }
  // Shows the stored settings on the switches without animation or change events, then scales in.
  void Present(std::shared_ptr<PopupRequestBase> request) override;

  ButtonBase* rateButton() const;
  ToggleButton* musicToggle() const { return _musicToggle.get(); }
  ToggleButton* soundToggle() const { return _soundToggle.get(); }
  ToggleButton* vibrationToggle() const { return _vibrationToggle.get(); }
  ToggleButton* notifToggle() const { return _notifToggle.get(); }
  platform::ui::Text* versionText() const { return _versionText.get(); }

 private:
  void _notifToggle_OnStateChanged(bool on);

  platform::ObjectRef<ButtonBase> _rateButton;
  platform::ObjectRef<ToggleButton> _musicToggle, _soundToggle, _vibrationToggle, _notifToggle;
  platform::ObjectRef<platform::ui::Text> _versionText;
  SettingsManager* _settingsManager = nullptr;
};
