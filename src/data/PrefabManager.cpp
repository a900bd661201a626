/*
 * Supplies the packaged content: catalogue records, the loaded episode bundle and shared food
 * records. Awake reads the catalogue unless settings were given earlier, and LoadPrefabDataFor
 * later swaps one bundle for the next. Bundles get their foods through FoodItemAt, so two bundles
 * naming the same path share one object, and ReleaseBundle relies on that to spare the pictures
 * still in use. The catalogue and the bundles pass through RequiredFileCanBeRead before they are
 * loaded.
 */
#include "data/PrefabManager.h"

#include <fstream>
#include <iterator>
#include <set>

#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "platform/app/StartFailure.h"
#include "platform/files/SafeFiles.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"
#include "platform/core/SceneManager.h"

namespace {

// The most that is read of a required file when it is checked: 16 * 1024 * 1024 = 16777216 bytes.
constexpr std::size_t kLargestPackagedJson = 16 * 1024 * 1024;

// Declared ahead because LoadSettings calls it above its definition.
bool RequiredFileCanBeRead(const std::string& path, const std::string& what);

struct PrefabManagerSettings {
  std::vector<std::string> episodeDatas;
  std::string defaultEpisodeIcon;

  template <class Fields>
  void JsonFields(Fields& field) {
    // These strings are the keys of the packaged catalogue, so a rename has to be made in both
    // places. Both fields hold resource paths, not the records themselves.
    field("episodeDatas", episodeDatas);
    field("defaultEpisodeIcon", defaultEpisodeIcon);
  }
};

}  // namespace

void PrefabManager::Awake() {
  if (!_settingsGiven) LoadSettings();
}

void PrefabManager::LoadSettings(std::string_view path) {
  // Set before anything is read, so even a failed load counts as given and Awake does not try
  // again.
  _settingsGiven = true;
  // Without the catalogue no food has its visuals and no episode its background: nothing can be played.
  if (!RequiredFileCanBeRead(std::string(path), "the catalogue")) return;
  auto json = platform::AppResources().LoadJson(path);
  if (!json) return;
  PrefabManagerSettings settings;
  platform::json::ReadReport report = platform::json::FromJson(*json, settings);
  // Values of the wrong kind are reported, and loading goes on with what was read.
  if (!report.Clean()) LogManager::LogError(this, std::string(path) + ": " + report.Describe());
  std::vector<std::shared_ptr<EpisodeData>> records;
  for (const auto& recordPath : settings.episodeDatas) {
    // A record that does not load is left out, so the list can be shorter than the catalogue's.
    if (auto record = EpisodeData::Load(recordPath)) records.push_back(std::move(record));
  }
  _episodeDatas = std::move(records);
  _defaultEpisodeIcon = settings.defaultEpisodeIcon.empty() ? Picture() : PictureAt(settings.defaultEpisodeIcon);
}

void PrefabManager::SetEpisodeDatas(std::vector<std::shared_ptr<EpisodeData>> episodeDatas) {
  _settingsGiven = true;
  _episodeDatas = std::move(episodeDatas);
}

void PrefabManager::SetDefaultEpisodeIcon(Picture icon) {
  // One flag covers both settings: giving just the icon also keeps Awake from reading the episode
  // records.
  _settingsGiven = true;
  _defaultEpisodeIcon = std::move(icon);
}

void PrefabManager::LoadPrefabDataFor(const std::string& episodeId) {
  LogManager::Log(this, "load " + episodeId);
  if (_loadedEpisode && _loadedEpisode->episodeId() == episodeId) return;
  const std::string path = kBundleFolder + episodeId;
  // Checked before the loaded bundle is moved out, so a failed check returns with _loadedEpisode
  // untouched.
  if (!BundleCanBeRead(path)) return;
  // The old bundle is held until the new one is in, because ReleaseBundle compares the foods of
  // both.
  auto previous = std::move(_loadedEpisode);
  _loadedEpisode = EpisodePrefabData::Load(path, [this](const std::string& food) { return FoodItemAt(food); });
  if (!_loadedEpisode || _loadedEpisode->foodItems()->empty()) {
    platform::FailRun("The game cannot go on: the episode bundle " + path + ".json gives no food to play with");
  }
  ReleaseBundle(previous, _loadedEpisode);
  platform::SceneManager::ReleaseUnusedAssets();
}

namespace {

// A packaged file the game cannot be played without: when it is missing or damaged the run ends,
// naming the file, in one line (the resources say nothing more about it).
bool RequiredFileCanBeRead(const std::string& path, const std::string& what) {
  auto& resources = platform::AppResources();
  const std::string file = path + ".json";
  std::string problem;
  if (const auto found = resources.Resolve(path, {".json"})) {
    const platform::files::ReadResult read = platform::files::ReadAtMost(*found, kLargestPackagedJson);
    platform::json::Json parsed;
    platform::json::ReadReport report;
    // The checks build on each other: the text must exist before it is parsed, and the parse must
    // succeed before its kind is asked. The first failure gives the wording.
    if (!read.text) problem = "cannot be read (" + read.error + ")";
    else if (!platform::json::ParseText(*read.text, parsed, report)) problem = "is damaged (" + report.error + ")";
    else if (!parsed.is_object()) problem = "is damaged (it holds no record)";
  } else {
    problem = "is missing from " + resources.Root().string();
  }
  if (problem.empty()) return true;
  const std::string line = "The game cannot go on: " + what + " " + file + " " + problem;
  // ReportFailure's answer decides whether the run is ended here; the caller gets false either
  // way.
  if (resources.ReportFailure(path, line)) platform::FailRun(line, true);
  return false;
}

}  // namespace

bool PrefabManager::HasBundleFor(const std::string& episodeId) {
  // Looks only for the file's presence. A damaged bundle passes here and is found when
  // LoadPrefabDataFor reads it.
  return platform::AppResources().Resolve(kBundleFolder + episodeId, {".json"}).has_value();
}

// Without its bundle an episode has no foods, and every level of it would be lost.
bool PrefabManager::BundleCanBeRead(const std::string& path) { return RequiredFileCanBeRead(path, "the episode bundle"); }

void PrefabManager::ReleaseBundle(const std::shared_ptr<EpisodePrefabData>& previous,
                                  const std::shared_ptr<EpisodePrefabData>& next) {
  if (!previous) return;
  // Foods are compared by address, which works because FoodItemAt gives one object per path. Going
  // from foods A and B to B and C, only A releases its pictures.
  std::set<const FoodItem*> kept;
  if (next) {
    for (const auto& food : *next->foodItems()) kept.insert(food.get());
  }
  // The food records stay for the run; only the pictures they loaded are let go.
  for (const auto& food : *previous->foodItems()) {
    if (!kept.count(food.get())) food->ReleaseAssets();
  }
}

std::shared_ptr<EpisodePrefabData> PrefabManager::GetLoadedPrefabData(std::string_view) const {
  return _loadedEpisode;
}

std::shared_ptr<EpisodeData> PrefabManager::GetEpisodeDataFor(std::string_view episodeId) const {
  // Both sides are lowered, so "Ep1" finds a record named "EP1".
  const std::string wanted = Extensions::ToLowerUS(episodeId);
  for (const auto& record : _episodeDatas) {
    if (record && Extensions::ToLowerUS(record->episodeId()) == wanted) return record;
  }
  return nullptr;
}

Picture PrefabManager::GetEpisodeIconFor(std::string_view episodeId) const {
  // Answered before the search, where an empty id could match a record whose own id is empty.
  if (episodeId.empty()) return _defaultEpisodeIcon;
  auto record = GetEpisodeDataFor(episodeId);
  if (record && !record->episodeIcon().empty()) return record->episodeIcon();
  return _defaultEpisodeIcon;
}

std::shared_ptr<FoodItem> PrefabManager::FoodItemAt(const std::string& path) {
  if (auto found = _foodItems.find(path); found != _foodItems.end()) return found->second;
  auto food = FoodItem::Load(path);
  // A failed load is not remembered, so the next request for that path tries again.
  if (food) _foodItems.emplace(path, food);
  return food;
}
