/*
 * Switches the bar between two states on level events. Load start brings the buttons back, hides
 * the level display and arms a one-time listener for the level's start. That listener slides the
 * buttons out, fades the display in, and finally parks the hidden buttons at their old places, so
 * the next load only has to activate them. Clicks on the buttons present popups through the popup
 * manager.
 */
#include "level/layout/TopBar.h"

#include "data/ConfigData.h"
#include "data/GameConfigManager.h"
#include "data/GameData.h"
#include "data/GameDataManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "popups/ButtonBase.h"
#include "popups/EpisodesPopupRequest.h"
#include "popups/MetaPopupRequests.h"
#include "popups/PopupManager.h"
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
  // A second call would add the click handlers again, and one click would then present two popups.
  if (_buttonsWired) return;
  _buttonsWired = true;
  if (ButtonBase* settings = _settingsButton.get()) settings->OnClickEvent.Add(this, [this] { SettingsClicked(); });
  if (ButtonBase* map = _mapButton.get()) map->OnClickEvent.Add(this, [this] { MapClicked(); });
}

void TopBar::_levelManager_OnLevelLoadStart() {
  // The old sequence is ended first: its completion handler switches the buttons off, and a
  // running fade writes the display's alpha, so either would undo the lines below if it came
  // later.
  _sequence.Kill(true);
  if (ui::CanvasGroup* display = _levelDisplay.get()) {
    display->SetAlpha(0);
    display->gameObject()->SetActive(false);
  }
  for (ButtonBase* button : {_settingsButton.get(), _mapButton.get()})
    if (button) button->gameObject()->SetActive(true);
  // The token check keeps a single listener when several loads happen before a level starts.
  if (_levelManager && !_startedToken)
    _startedToken = _levelManager->OnLevelStarted.Add(this, [this] { _levelManager_OnLevelStarted(); });
}

void TopBar::_levelManager_OnLevelStarted() {
  if (_levelManager && _startedToken) _levelManager->OnLevelStarted.Remove(_startedToken);
  _startedToken = {};
  auto* settings = _settingsButton ? ui::RectTransform::Of(_settingsButton.get()) : nullptr;
  auto* map = _mapButton ? ui::RectTransform::Of(_mapButton.get()) : nullptr;
  // The resting positions are read before the slide moves the buttons and are captured by value
  // for the completion handler. Only x is animated, so y can be read at the end.
  const float settingsX = settings ? settings->anchoredPosition().x : 0;
  const float mapX = map ? map->anchoredPosition().x : 0;
  ui::CanvasGroup* display = _levelDisplay.get();
  if (display) display->gameObject()->SetActive(true);

  _sequence = Tweens::Sequence(this);
  if (settings) _sequence.Append(ui::UiTweens::AnchorPosX(settings, kSettingsOutX, kSlideDuration));
  // Inserted at time 0, the map button slides together with the settings button. The fade is
  // appended, so it begins after 0.3 s and the whole sequence takes 0.6 s.
  if (map) _sequence.Insert(0, ui::UiTweens::AnchorPosX(map, kMapOutX, kSlideDuration));
  if (display) _sequence.Append(ui::UiTweens::Fade(display, 1, kFadeDuration));
  _sequence.OnComplete([this, settingsX, mapX] {
    auto* settingsRect = _settingsButton ? ui::RectTransform::Of(_settingsButton.get()) : nullptr;
    auto* mapRect = _mapButton ? ui::RectTransform::Of(_mapButton.get()) : nullptr;
    for (auto [rect, x] : {std::pair{settingsRect, settingsX}, std::pair{mapRect, mapX}}) {
      if (!rect) continue;
      // Hidden before it is moved back, so the jump to the resting position is not seen.
      rect->gameObject()->SetActive(false);
      rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
  });
}

void TopBar::SettingsClicked() {
  if (_popupManager) _popupManager->Present(std::make_shared<SettingsPopupRequest>(), true);
}

void TopBar::MapClicked() {
  if (!_popupManager) return;
  std::vector<std::shared_ptr<EpisodeProgressData>> played;
  // Without game data or configuration the lists stay empty and the popup is still presented.
  if (GameData* data = _gameDataManager ? _gameDataManager->gameData() : nullptr) played = data->episodeProgresses();
  std::vector<Config::EpisodeConfig> configured;
  if (auto config = _gameConfigManager ? _gameConfigManager->ConfigData() : nullptr) configured = config->episodeConfigs;
  _popupManager->Present(std::make_shared<EpisodesPopupRequest>(std::move(played), std::move(configured), _prefabManager),
                         true);
}
