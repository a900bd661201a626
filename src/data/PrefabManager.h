#pragma once
// The content catalogue: every episode's display record, the default icon, the one loaded episode
// bundle, and the run's food records (one object per food for the whole run).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/EpisodeData.h"
#include "data/EpisodePrefabData.h"
#include "data/FoodItem.h"
#include "platform/core/Component.h"

class PrefabManager : public platform::Component {
 public:
  // The record that holds the editor settings: the episode records and the default icon.
  static constexpr const char* kSettingsPath = "Catalogue/PrefabManager";
  static constexpr const char* kBundleFolder = "EpisodePrefabs/";

  // Reads the settings record unless settings were given before.
  void Awake() override;

  // Makes the episode's bundle the loaded one; a no-op when it is loaded already. A missing bundle
  // leaves none loaded. The previous bundle's assets are released.
  void LoadPrefabDataFor(const std::string& episodeId);
  // The loaded bundle, whatever id is passed (callers pass the current episode's).
  std::shared_ptr<EpisodePrefabData> GetLoadedPrefabData(std::string_view episodeId = {}) const;
  // The first record whose id matches without regard to letter case; nullptr when none does.
  std::shared_ptr<EpisodeData> GetEpisodeDataFor(std::string_view episodeId) const;
  // The episode's icon, or the default icon for no id (empty), an id without record, or a record
  // without icon.
  Picture GetEpisodeIconFor(std::string_view episodeId) const;

  // The run's record of the food at a resource path, read on first use and kept for the run.
  std::shared_ptr<FoodItem> FoodItemAt(const std::string& path);

  // Editor settings.
  void SetEpisodeDatas(std::vector<std::shared_ptr<EpisodeData>> episodeDatas);
  void SetDefaultEpisodeIcon(Picture icon);
  const std::vector<std::shared_ptr<EpisodeData>>& episodeDatas() const { return _episodeDatas; }
  const Picture& defaultEpisodeIcon() const { return _defaultEpisodeIcon; }
  // Reads the settings from a record (the packaged one unless told otherwise).
  void LoadSettings(std::string_view path = kSettingsPath);

  // Whether the packaged resources hold the episode's bundle.
  static bool HasBundleFor(const std::string& episodeId);

 private:
  bool BundleCanBeRead(const std::string& path);
  void ReleaseBundle(const std::shared_ptr<EpisodePrefabData>& previous,
                     const std::shared_ptr<EpisodePrefabData>& next);

  std::vector<std::shared_ptr<EpisodeData>> _episodeDatas;
  Picture _defaultEpisodeIcon;
  bool _settingsGiven = false;
  std::shared_ptr<EpisodePrefabData> _loadedEpisode;
  std::map<std::string, std::shared_ptr<FoodItem>, std::less<>> _foodItems;
};
