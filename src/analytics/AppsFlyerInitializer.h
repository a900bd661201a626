#pragma once
// Starts the attribution SDK when the Opening scene first runs and keeps the attribution id in the
// game data, now or once the data has loaded, so later events and later runs report it. The
// developer key is a deployment value from the packaged "Configs/attribution" file (a credential:
// never logged).
#include <string>

#include "platform/core/Component.h"
#include "platform/events/Event.h"

class GameDataManager;

namespace Helpers::AppsFlyerInit {

struct AttributionSettings {
  static constexpr const char* kResourcePath = "Configs/attribution";
  std::string developerKey;  // 22 letters and digits; empty when missing or of the wrong shape
  static AttributionSettings Load();
  static AttributionSettings Parse(std::string_view text, std::string_view source);
};

class AppsFlyerInitializer : public platform::Component {
 public:
  void OnInject(GameDataManager* gameDataManager);
  void Start() override;

 private:
  void StoreAttributionId();

  platform::ObjectRef<GameDataManager> _gameDataManager;
  std::string _applicationId;
};

}  // namespace Helpers::AppsFlyerInit
