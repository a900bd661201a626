#pragma once
// One food of the catalogue. Its authored fields (id, name, pictures, templates) come from a record
// under Catalogue/Foods/; its run-time fields are rewritten each time an episode's foods are
// initialised. There is one object per food for the whole run, shared by every list that holds it,
// so setting `unlocked` on it is seen by the slots, the orders and the truck alike.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/CatalogueAsset.h"

class FoodItem {
 public:
  FoodItem() = default;
  FoodItem(std::string id, std::string name, Picture image, Picture lockedImage, VisualTemplate slotPrefab,
           VisualTemplate offerPrefab);

  // The record at a resource path ("Catalogue/Foods/Chinese/dumplings"); nullptr with one error line
  // when it is missing or has no id.
  static std::shared_ptr<FoodItem> Load(std::string_view path);

  const std::string& id() const { return _id; }
  // May hold the two characters "\" and "n", which the truck turns into a line break.
  const std::string& foodName() const { return _name; }
  const VisualTemplate& slotPrefab() const { return _slotPrefab; }
  const VisualTemplate& offerPrefab() const { return _offerPrefab; }
  const Picture& image() const { return _image; }
  const Picture& lockedImage() const { return _lockedImage; }

  bool locked() const { return !unlocked; }

  // Lets go of the pictures this record has loaded; they load again on the next use.
  void ReleaseAssets();

  // Run-time state, written by the episode progress.
  bool unlocked = false;
  bool offered = false;
  float price = 10;

 private:
  std::string _id;
  std::string _name;
  VisualTemplate _slotPrefab;
  VisualTemplate _offerPrefab;
  Picture _image;
  Picture _lockedImage;
};

using FoodList = std::vector<std::shared_ptr<FoodItem>>;
