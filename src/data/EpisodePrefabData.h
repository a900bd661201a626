#pragma once
// An episode's content bundle: its foods in catalogue order, its level background, its music and the
// paper bag's material. Stored under EpisodePrefabs/<episode id>.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/CatalogueAsset.h"
#include "data/FoodItem.h"

class EpisodePrefabData {
 public:
  // Finds the run's one record of a food by its resource path.
  using FoodLookup = std::function<std::shared_ptr<FoodItem>(const std::string& path)>;

  EpisodePrefabData() = default;
  EpisodePrefabData(std::string episodeId, std::shared_ptr<FoodList> foodItems, VisualTemplate background,
                    int audioType, MaterialAsset packageMaterial);

  // The bundle at a resource path; nullptr with one error line when it is missing or unreadable. A
  // food the bundle names but the catalogue lacks is left out, with an error line.
  static std::shared_ptr<EpisodePrefabData> Load(std::string_view path, const FoodLookup& foodAt);

  const std::string& episodeId() const { return _episodeId; }
  // Catalogue order: the slot order, the price order, the unlock order and the offer order.
  const std::shared_ptr<FoodList>& foodItems() const { return _foodItems; }
  const VisualTemplate& background() const { return _background; }
  // The episode's music, as its number among the sound identifiers (1 to 6 for the episode tracks).
  int audiotype() const { return _audioType; }
  // The material, made on first use; shared by every bag of the episode.
  std::shared_ptr<platform::render::Material> packageMaterial() const { return _packageMaterial.Get(); }
  const MaterialAsset& packageMaterialAsset() const { return _packageMaterial; }

 private:
  std::string _episodeId;
  std::shared_ptr<FoodList> _foodItems = std::make_shared<FoodList>();
  VisualTemplate _background;
  int _audioType = 0;
  MaterialAsset _packageMaterial;
};
