/*
 * Loads an episode's content bundle from JSON, turning the stored paths into food, background and
 * material objects. Load resolves each food through the caller's lookup, so the list holds the
 * pointers handed out there. A bundle that cannot be parsed gives nullptr; wrong keys and missing
 * foods are logged and the rest is still used.
 */
#include "data/EpisodePrefabData.h"

#include <vector>

#include "frame/LogManager.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace {

struct EpisodePrefabRecord {
  std::string episodeId;
  std::vector<std::string> foodItems;
  std::string background;
  int audioType = 0;
  std::string packageMaterial;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("episodeId", episodeId);
    field("foodItems", foodItems);
    field("background", background);
    field("audioType", audioType);
    field("packageMaterial", packageMaterial);
  }
};

}  // namespace

// A null list is replaced by an empty one, so callers of foodItems() have a list to walk either
// way.
EpisodePrefabData::EpisodePrefabData(std::string episodeId, std::shared_ptr<FoodList> foodItems,
                                     VisualTemplate background, int audioType, MaterialAsset packageMaterial)
    : _episodeId(std::move(episodeId)),
      _foodItems(foodItems ? std::move(foodItems) : std::make_shared<FoodList>()),
      _background(std::move(background)),
      _audioType(audioType),
      _packageMaterial(std::move(packageMaterial)) {}

std::shared_ptr<EpisodePrefabData> EpisodePrefabData::Load(std::string_view path, const FoodLookup& foodAt) {
  auto json = platform::AppResources().LoadJson(path);
  if (!json) return nullptr;
  EpisodePrefabRecord record;
  platform::json::ReadReport report = platform::json::FromJson(*json, record);
  if (report.Failed()) {
    LogManager::LogError<EpisodePrefabData>(nullptr, "bundle " + std::string(path) + " cannot be read: " + report.error);
    return nullptr;
  }
  if (!report.wrongKeys.empty())
    LogManager::LogError<EpisodePrefabData>(nullptr, "bundle " + std::string(path) + ": " + report.Describe());
  auto foods = std::make_shared<FoodList>();
  for (const auto& foodPath : record.foodItems) {
    // With an empty lookup every food counts as missing, giving an empty list and one error line
    // per path.
    auto food = foodAt ? foodAt(foodPath) : nullptr;
    // Leaving a food out closes the gap: if the second of three paths is missing, the third moves
    // to index 1.
    if (food) {
      foods->push_back(std::move(food));
    } else {
      LogManager::LogError<EpisodePrefabData>(nullptr, "bundle " + std::string(path) + " names a missing food: " + foodPath);
    }
  }
  MaterialAsset material = record.packageMaterial.empty() ? MaterialAsset() : MaterialWithTexture(record.packageMaterial);
  return std::make_shared<EpisodePrefabData>(record.episodeId, std::move(foods), VisualTemplate(record.background),
                                             record.audioType, std::move(material));
}
