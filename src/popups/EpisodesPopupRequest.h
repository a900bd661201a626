#pragma once
// What the episodes map shows: the episodes played (in the order started, the current one last),
// the configured episodes (in configuration order), and the catalogue that names them.
#include <memory>
#include <vector>

#include "data/EpisodeConfig.h"
#include "popups/PopupRequestBase.h"

class EpisodeProgressData;
class PrefabManager;

class EpisodesPopupRequest : public PopupRequestBase {
 public:
  EpisodesPopupRequest(std::vector<std::shared_ptr<EpisodeProgressData>> playedEpisodes,
                       std::vector<Config::EpisodeConfig> allEpisodes, PrefabManager* prefabManager)
      : _playedEpisodes(std::move(playedEpisodes)), _allEpisodes(std::move(allEpisodes)), _prefabManager(prefabManager) {}

  PopupType type() const override { return PopupType::Episodes; }

  virtual const std::vector<std::shared_ptr<EpisodeProgressData>>& playedEpisodes() const { return _playedEpisodes; }
  virtual const std::vector<Config::EpisodeConfig>& allEpisodes() const { return _allEpisodes; }
  virtual PrefabManager* prefabManager() const { return _prefabManager; }

 private:
  std::vector<std::shared_ptr<EpisodeProgressData>> _playedEpisodes;
  std::vector<Config::EpisodeConfig> _allEpisodes;
  PrefabManager* _prefabManager;
};
