/*
 * Keeps the player's saved record and announces changes to it. Money, offer and prompt changes are
 * stored before OnStateChanged is raised, so handlers see the new state, while adding or removing
 * an episode raises nothing. The end of the episode list is the current episode.
 */
#include "data/GameData.h"

#include "platform/json/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "frame/VeltUtils.h"

GameData::GameData() : _userId(VeltUtils::GetDeviceId()) {}

std::shared_ptr<EpisodeProgressData> GameData::currentEpisodeProgress() const {
  return _episodeProgresses.empty() ? nullptr : _episodeProgresses.back();
}

void GameData::MoneyAmountChanged(float difference) {
  // At 9999990 a gain of 20 stores 9999999, the cap.
  _moneyAmount = std::min(_moneyAmount + difference, kMaxMoney);
  OnStateChanged.Invoke();
}

void GameData::RemoveLastEpisode() {
  if (!_episodeProgresses.empty()) _episodeProgresses.pop_back();
}

void GameData::AddNewEpisode(std::shared_ptr<EpisodeProgressData> episode) {
  if (!episode) return;
  // The size before appending is the new index, so the first episode gets 0, on which its tutorial
  // and first-offer rules depend.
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
  long long total = 0;
  for (const auto& episode : _episodeProgresses) {
    if (episode) total += std::max(episode->levelCount(), 0);
  }
  // Capped while still 64 bits wide, so the narrowing cannot overflow.
  return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

std::vector<std::string> GameData::RepairStoredValues() {
  std::vector<std::string> repaired;
  if (_moneyAmount < 0) {
    repaired.push_back(fmt::format("money (was {}, now 0)", _moneyAmount));
    _moneyAmount = 0;
  }
  // Written as a negation so that NaN, which the test above lets through, is also caught and
  // becomes kMaxMoney.
  if (!(_moneyAmount <= kMaxMoney)) {
    repaired.push_back(fmt::format("money (was {}, now {})", _moneyAmount, kMaxMoney));
    _moneyAmount = kMaxMoney;
  }
  for (std::size_t i = 0; i < _episodeProgresses.size(); ++i) {
    if (_episodeProgresses[i]) {
      _episodeProgresses[i]->BringIntoRange(fmt::format("episodeProgresses[{}].", i), repaired);
    } else {
      repaired.push_back(fmt::format("episodeProgresses[{}] (was null, now dropped)", i));
    }
  }
  // Dropped only after the loop, so the indexes in the messages match the stored positions.
  DropEmptyEpisodes();
  return repaired;
}

int GameData::DropEmptyEpisodes() {
  return static_cast<int>(std::erase(_episodeProgresses, nullptr));
}

PLATFORM_JSON_RECORD_DEFINE(GameData);
