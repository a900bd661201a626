#pragma once
// An episode's small display record (id, name, icon), available for every episode whether or not
// its content bundle is loaded, so maps and popups can show it.
#include <memory>
#include <string>
#include <string_view>

#include "data/CatalogueAsset.h"

class EpisodeData {
 public:
  EpisodeData() = default;
  // objectName: the name the record is stored under in the catalogue; the id when empty.
  EpisodeData(std::string episodeId, std::string episodeName, Picture episodeIcon, std::string objectName = {});

  // The record at a resource path ("Catalogue/Episodes/Chinese"); nullptr with one error line when it
  // is missing or has no id.
  static std::shared_ptr<EpisodeData> Load(std::string_view path);

  // Matches the configuration's episode id, compared without regard to letter case.
  const std::string& episodeId() const { return _episodeId; }
  const Picture& episodeIcon() const { return _episodeIcon; }
  const std::string& episodeName() const { return _episodeName; }
  // The name the record is stored under ("SoftDrink" for "Catalogue/Episodes/SoftDrink"), which the
  // episodes map shows; episodeName is the display name of the other screens.
  const std::string& name() const { return _objectName; }

 private:
  std::string _episodeId;
  Picture _episodeIcon;
  std::string _episodeName;
  std::string _objectName;
};
