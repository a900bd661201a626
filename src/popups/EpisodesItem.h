#pragma once
// One card of the episodes map: the episode's name in capitals, its icon, and a padlock on the
// episodes not played yet (their icon greyed).
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace platform::render {
class Sprite;
}
namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

struct EpisodesItemData {
  std::string name;
  std::shared_ptr<platform::render::Sprite> icon;
  bool locked = false;
};

class EpisodesItem : public platform::Component {
 public:
  // A locked card's icon tint.
  static constexpr platform::Color kLockedTint{0.574f, 0.574f, 0.574f, 0.87f};

  // Scene settings (the card template's).
  platform::ObjectRef<platform::ui::Text> _name;
  platform::ObjectRef<platform::ui::Image> _image;
  platform::ObjectRef<platform::GameObject> _locked;
  platform::ObjectRef<platform::GameObject> _container;

  void Initialize(const EpisodesItemData& data);
};
