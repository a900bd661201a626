#pragma once
// The loading screen: brings the run-wide services up in order behind a progress bar, plays the
// intro and loads the Game scene behind the fade.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace platform::ui {
class RectTransform;
class Text;
}  // namespace platform::ui
namespace Config {
class GameConfigManager;
}
namespace Game::Audio {
class AudioManager;
}
namespace Ads {
class AdManager;
}
namespace Helpers::AnalyticsManager {
class AnalyticsManager;
}
namespace Helpers::MobileNotification {
class NotificationManager;
}
class ClientEnvironment;
class GameDataManager;
class IAnalyticsSdkStartup;
class PrefabManager;
class SettingsManager;
class VeltSceneManager;

class OpeningController : public platform::Component {
 public:
  static constexpr float kAnimationDuration = 0.5f;
  static constexpr float kAnalyticsTimeout = 5.0f;
  static constexpr float kIntroDuration = 3.0f;
  static constexpr float kFirstWait = 0.1f;

  // Scene references.
  platform::ObjectRef<platform::GameObject> _anim;
  platform::ObjectRef<platform::GameObject> _logo;
  platform::ObjectRef<platform::ui::RectTransform> _loadingRect;
  platform::ObjectRef<platform::ui::Text> _percentText;

  void OnInject(Ads::AdManager* adManager, Config::GameConfigManager* gameConfigManager, GameDataManager* gameDataManager,
                ClientEnvironment* clientEnvironment, VeltSceneManager* sceneManager,
                SettingsManager* settingsManager, PrefabManager* prefabManager,
                Game::Audio::AudioManager* audioManager, Helpers::AnalyticsManager::AnalyticsManager* analyticsManager,
                Helpers::MobileNotification::NotificationManager* notificationManager);

  // The analytics SDK's start, when one is bound; found in the project-wide container otherwise.
  void SetAnalyticsSdkStartup(IAnalyticsSdkStartup* startup) { _analyticsSdk = startup; }

  // The bar's text for a fill level while it moves (whole percents, rounded up) and where it stops.
  static std::string MovingPercentText(float value);
  static std::string FinalPercentText(float value);

  float currentPercent() const { return _currentPercent; }
  float loadingWidth() const { return _loadingWidth; }
  bool loadingFinished() const { return _loadingFinished; }

  void Awake() override;
  void Start() override;

 private:
  platform::Routine Initialize();
  platform::Routine WaitForAnalyticsSdk();
  platform::Routine AnimateLoading(float percent);
  void SetFill(float value);
  void PlayAnim();
  void LoadScene();

  float _loadingWidth = 0;
  float _currentPercent = 0;
  float _timeoutCounter = 0;
  bool _loadingFinished = false;

  Ads::AdManager* _adManager = nullptr;
  Config::GameConfigManager* _gameConfigManager = nullptr;
  platform::ObjectRef<GameDataManager> _gameDataManager;
  platform::ObjectRef<ClientEnvironment> _clientEnvironment;
  platform::ObjectRef<PrefabManager> _prefabManager;
  platform::ObjectRef<Game::Audio::AudioManager> _audioManager;
  IAnalyticsSdkStartup* _analyticsSdk = nullptr;
  Helpers::AnalyticsManager::AnalyticsManager* _analyticsManager = nullptr;
  Helpers::MobileNotification::NotificationManager* _notificationManager = nullptr;
};

// The injection code is made once, in OpeningController.cpp, so that adding the component does not
// need every service's full declaration.
extern template void platform::di::InjectInto<OpeningController>(OpeningController*, platform::di::Container&);
