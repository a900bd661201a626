#include "data/GameData.h"

#include "frame/VeltUtils.h"

GameData::GameData() : _userId(VeltUtils::GetDeviceId()) {}

GameData::GameData(GameData&& other) noexcept
    : userAdvertisementId(std::move(other.userAdvertisementId)),
      AppsFlyerId(std::move(other.AppsFlyerId)),
      _userId(std::move(other._userId)),
      _moneyAmount(other._moneyAmount),
      _offerSceneQueued(other._offerSceneQueued),
      _lastAskedUpdateVersion(std::move(other._lastAskedUpdateVersion)),
      _askedToRate(other._askedToRate),
      _episodeProgresses(std::move(other._episodeProgresses)) {}

std::shared_ptr<EpisodeProgressData> GameData::currentEpisodeProgress() const {
  return _episodeProgresses.empty() ? nullptr : _episodeProgresses.back();
}

void GameData::MoneyAmountChanged(float difference) {
  _moneyAmount += difference;
  OnStateChanged.Invoke();
}

void GameData::AddNewEpisode(std::shared_ptr<EpisodeProgressData> episode) {
  if (!episode) return;
  episode->_episodeIndex = static_cast<int>(_episodeProgresses.size());
  _episodeProgresses.push_back(std::move(episode));
}

void GameData::OfferSceneStateChanged(bool queued) {
  _offerSceneQueued = queued;
  OnStateChanged.Invoke();
}

void GameData::AskedToUpdate(std::string targetVersion) {
  _lastAskedUpdateVersion = std::move(targetVersion);
  OnStateChanged.Invoke();
}

void GameData::AskedToRate() {
  _askedToRate = true;
  OnStateChanged.Invoke();
}

int GameData::GetTotalNumberOfLevels() const {
  int total = 0;
  for (const auto& episode : _episodeProgresses) total += episode->levelCount();
  return total;
}

int GameData::DropEmptyEpisodes() {
  return static_cast<int>(std::erase(_episodeProgresses, nullptr));
}
