#include "level/layout/TopBar.h"

#include "frame/LogManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "popups/ButtonBase.h"
#include "shared/ILevelEvents.h"

using namespace platform;

void TopBar::OnInject(ILevelEvents* levelManager, PopupManager* popupManager, PrefabManager* prefabManager,
                      GameDataManager* gameDataManager, Config::GameConfigManager* gameConfigManager) {
  _levelManager = levelManager;
  _popupManager = popupManager;
  _prefabManager = prefabManager;
  _gameDataManager = gameDataManager;
  _gameConfigManager = gameConfigManager;
  if (_levelManager) _levelManager->OnLevelLoadStart.Add(this, [this] { _levelManager_OnLevelLoadStart(); });
}

void TopBar::Start() {
  if (_buttonsWired) return;
  _buttonsWired = true;
  if (ButtonBase* settings = _settingsButton.get()) settings->OnClickEvent.Add(this, [this] { SettingsClicked(); });
  if (ButtonBase* map = _mapButton.get()) map->OnClickEvent.Add(this, [this] { MapClicked(); });
}

void TopBar::_levelManager_OnLevelLoadStart() {
  _sequence.Kill(true);
  if (ui::CanvasGroup* display = _levelDisplay.get()) {
    display->SetAlpha(0);
    display->gameObject()->SetActive(false);
  }
  for (ButtonBase* button : {_settingsButton.get(), _mapButton.get()})
    if (button) button->gameObject()->SetActive(true);
  if (_levelManager && !_startedToken)
    _startedToken = _levelManager->OnLevelStarted.Add(this, [this] { _levelManager_OnLevelStarted(); });
}

void TopBar::_levelManager_OnLevelStarted() {
  if (_levelManager && _startedToken) _levelManager->OnLevelStarted.Remove(_startedToken);
  _startedToken = {};
  auto* settings = _settingsButton ? ui::RectTransform::Of(_settingsButton.get()) : nullptr;
  auto* map = _mapButton ? ui::RectTransform::Of(_mapButton.get()) : nullptr;
  const float settingsX = settings ? settings->anchoredPosition().x : 0;
  const float mapX = map ? map->anchoredPosition().x : 0;
  ui::CanvasGroup* display = _levelDisplay.get();
  if (display) display->gameObject()->SetActive(true);

  _sequence = Tweens::Sequence(this);
  if (settings) _sequence.Append(ui::UiTweens::AnchorPosX(settings, kSettingsOutX, kSlideDuration));
  if (map) _sequence.Insert(0, ui::UiTweens::AnchorPosX(map, kMapOutX, kSlideDuration));
  if (display) _sequence.Append(ui::UiTweens::Fade(display, 1, kFadeDuration));
  _sequence.OnComplete([this, settingsX, mapX] {
    auto* settingsRect = _settingsButton ? ui::RectTransform::Of(_settingsButton.get()) : nullptr;
    auto* mapRect = _mapButton ? ui::RectTransform::Of(_mapButton.get()) : nullptr;
    for (auto [rect, x] : {std::pair{settingsRect, settingsX}, std::pair{mapRect, mapX}}) {
      if (!rect) continue;
      rect->gameObject()->SetActive(false);
      rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
  });
}

// The settings and episodes popups arrive with their own screens; until then a press says so.
void TopBar::SettingsClicked() { LogManager::Log(this, "the settings popup is not available yet"); }

void TopBar::MapClicked() { LogManager::Log(this, "the episodes popup is not available yet"); }
