/*
 * Builds a food from its JSON record and lets go of its pictures on request. Load reads the text
 * fields into a plain record first, so a FoodItem is made only once the record has proved usable.
 */
#include "data/FoodItem.h"

#include "frame/LogManager.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace {

// The record as it is written in the packaged resources.
struct FoodItemRecord {
  std::string id;
  std::string name;
  std::string image;
  std::string lockedImage;
  std::string slotPrefab;
  std::string offerPrefab;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("id", id);
    field("name", name);
    field("image", image);
    field("lockedImage", lockedImage);
    field("slotPrefab", slotPrefab);
    field("offerPrefab", offerPrefab);
  }
};

}  // namespace

FoodItem::FoodItem(std::string id, std::string name, Picture image, Picture lockedImage, VisualTemplate slotPrefab,
                   VisualTemplate offerPrefab)
    : _id(std::move(id)),
      _name(std::move(name)),
      _slotPrefab(std::move(slotPrefab)),
      _offerPrefab(std::move(offerPrefab)),
      _image(std::move(image)),
      _lockedImage(std::move(lockedImage)) {}

// Each call makes a new object, so a caller that wants one shared object per food must keep the
// result.
std::shared_ptr<FoodItem> FoodItem::Load(std::string_view path) {
  auto json = platform::AppResources().LoadJson(path);
  if (!json) return nullptr;
  FoodItemRecord record;
  platform::json::ReadReport report = platform::json::FromJson(*json, record);
  // The id is required because the episode progress matches unlocked and offered foods by it.
  if (report.Failed() || record.id.empty()) {
    LogManager::LogError<FoodItem>(nullptr, "food record " + std::string(path) + " is not usable: " +
                                      (report.Failed() ? report.error : "it has no id"));
    return nullptr;
  }
  // Wrong keys are only logged: the food is still made from what was read.
  if (!report.wrongKeys.empty())
    LogManager::LogError<FoodItem>(nullptr, "food record " + std::string(path) + ": " + report.Describe());
  return std::make_shared<FoodItem>(record.id, record.name, PictureAt(record.image), PictureAt(record.lockedImage),
                                    VisualTemplate(record.slotPrefab), VisualTemplate(record.offerPrefab));
}

// The id, the name and the templates stay, so the food can still be found and matched afterwards.
void FoodItem::ReleaseAssets() {
  _image.Release();
  _lockedImage.Release();
}
