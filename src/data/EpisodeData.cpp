/*
 * Loads an episode's display record from a JSON resource and builds the shared object from it.
 * Load fills a plain record first, then hands its fields to the constructor with a name cut from
 * the path. A record that fails to read or has no id yields nullptr, while one with only some
 * wrong keys is logged and still used.
 */
#include "data/EpisodeData.h"

#include "frame/LogManager.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace {

struct EpisodeDataRecord {
  std::string episodeId;
  std::string episodeName;
  std::string episodeIcon;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("episodeId", episodeId);
    field("episodeName", episodeName);
    field("episodeIcon", episodeIcon);
  }
};

}  // namespace

// The fallback reads the member `_episodeId`, since the parameter has already been moved from;
// this relies on `_episodeId` being declared before `_objectName`.
EpisodeData::EpisodeData(std::string episodeId, std::string episodeName, Picture episodeIcon, std::string objectName)
    : _episodeId(std::move(episodeId)),
      _episodeIcon(std::move(episodeIcon)),
      _episodeName(std::move(episodeName)),
      _objectName(objectName.empty() ? _episodeId : std::move(objectName)) {}

std::shared_ptr<EpisodeData> EpisodeData::Load(std::string_view path) {
  auto json = platform::AppResources().LoadJson(path);
  if (!json) return nullptr;
  EpisodeDataRecord record;
  platform::json::ReadReport report = platform::json::FromJson(*json, record);
  if (report.Failed() || record.episodeId.empty()) {
    LogManager::LogError<EpisodeData>(nullptr, "episode record " + std::string(path) + " is not usable: " +
                                                   (report.Failed() ? report.error : "it has no episodeId"));
    return nullptr;
  }
  if (!report.wrongKeys.empty())
    LogManager::LogError<EpisodeData>(nullptr, "episode record " + std::string(path) + ": " + report.Describe());
  Picture icon = record.episodeIcon.empty() ? Picture() : PictureAt(record.episodeIcon);
  const size_t slash = path.find_last_of('/');
  // Without a slash the whole path serves as the name.
  std::string objectName(slash == std::string_view::npos ? path : path.substr(slash + 1));
  return std::make_shared<EpisodeData>(record.episodeId, record.episodeName, std::move(icon), std::move(objectName));
}
