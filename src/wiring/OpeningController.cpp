/*
 * Runs the start-up as one coroutine: Awake empties the progress bar, Start launches Initialize,
 * and each stage there brings up a service or waits for one before AnimateLoading moves the bar to
 * its next mark. The services arrive through OnInject, which has to run before the routine's first
 * wait ends; Initialize tests each pointer before use, so a missing service skips its stage
 * instead of stopping the start. Once the bar is full, PlayAnim swaps the logo for the intro and a
 * delayed LoadScene leaves for the Game scene.
 */
#include "wiring/OpeningController.h"

#include <cmath>

#include "ads/AdManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/NotificationManager.h"
#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "data/Constants.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PrefabManager.h"
#include "data/SettingsManager.h"
#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "frame/SceneLoadDelegate.h"
#include "frame/VeltSceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "wiring/AnalyticsSdkStartup.h"
#include "wiring/ClientEnvironment.h"
#include "wiring/ContainerManager.h"

namespace {

// Fill levels are fractions in float, and a fraction times 100 is not always the whole percentage
// it stands for: 0.3f * 100 is 30.000002 and 0.53f * 100 is 52.999996 (0.7f * 100 happens to round
// to exactly 70), and a lerp that lands next to 0.7 reads 69.999992 or 70.000008. Without a margin
// the rounding up would show 31% for 0.3 and the rounding down 52% for 0.53. The percentages are
// taken with a tolerance far below one percent so they read as the decimal value does.
constexpr float kPercentTolerance = 1e-3f;

}  // namespace

// At 0 the ceiling of -0.001 is negative zero, which the cast to int turns into a plain 0. A real
// fraction still rounds up: 0.301 gives about 30.099 and shows 31%.
std::string OpeningController::MovingPercentText(float value) {
  return std::to_string(static_cast<int>(std::ceil(value * 100 - kPercentTolerance))) + "%";
}

// A real fraction is cut, so 0.537 shows 53%, while 52.999996 is lifted past 53 before the floor.
std::string OpeningController::FinalPercentText(float value) {
  return std::to_string(static_cast<int>(std::floor(value * 100 + kPercentTolerance))) + "%";
}

void OpeningController::OnInject(Ads::AdManager* adManager, Config::GameConfigManager* gameConfigManager, GameDataManager* gameDataManager,
                                 ClientEnvironment* clientEnvironment, VeltSceneManager*,
                                 SettingsManager* settingsManager, PrefabManager* prefabManager,
                                 Game::Audio::AudioManager* audioManager,
                                 Helpers::AnalyticsManager::AnalyticsManager* analyticsManager,
                                 Helpers::MobileNotification::NotificationManager* notificationManager) {
  // Scene loads go through VeltSceneManager::instance, so the scene manager is not kept.
  _adManager = adManager;
  _gameConfigManager = gameConfigManager;
  _gameDataManager = gameDataManager;
  _clientEnvironment = clientEnvironment;
  _prefabManager = prefabManager;
  _audioManager = audioManager;
  _analyticsManager = analyticsManager;
  _notificationManager = notificationManager;
  // Handed straight on and not stored, as no other method here needs the settings.
  HapticManager::Initialize(settingsManager);
}

void OpeningController::Awake() {
  platform::ui::RectTransform* fill = _loadingRect.get();
  if (fill) {
    // The bar's width with its right offset at zero: a fill 500 wide with an offset of -100 gives
    // 600. The result therefore does not depend on how full the scene left the bar.
    _loadingWidth = fill->rect().width - fill->offsetMax().x;
    fill->SetOffsetMax({-_loadingWidth, fill->offsetMax().y});
  }
  if (auto* text = _percentText.get()) text->SetText("0%");
}

void OpeningController::Start() {
  // A start-up given through SetAnalyticsSdkStartup wins over the container's. If neither supplies
  // one the pointer stays null, and both SDK steps of Initialize do nothing.
  if (!_analyticsSdk && ContainerManager::MainContainer)
    _analyticsSdk = ContainerManager::MainContainer->TryResolve<IAnalyticsSdkStartup>();
  StartRoutine(Initialize());
}

// Pulls the right edge in by the unfilled share: with a full width of 600, 0.2 sets the offset to
// -480 and 1 sets it to 0.
void OpeningController::SetFill(float value) {
  if (platform::ui::RectTransform* fill = _loadingRect.get())
    fill->SetOffsetMax({-(1 - value) * _loadingWidth, fill->offsetMax().y});
}

platform::Routine OpeningController::AnimateLoading(float percent) {
  float elapsed = 0;
  const float duration = kAnimationDuration;
  while (elapsed <= duration) {
    const float value = platform::Lerp(_currentPercent, percent, elapsed / duration);
    SetFill(value);
    if (auto* text = _percentText.get()) text->SetText(MovingPercentText(value));
    elapsed += platform::Time::deltaTime();
    co_await platform::NextFrame();
  }
  SetFill(percent);
  if (auto* text = _percentText.get()) text->SetText(FinalPercentText(percent));
  _currentPercent = percent;
}

// Only frames spent in this loop add to _timeoutCounter, not the stages before it. At the limit it
// sets the completed flag itself, so a silent SDK holds the bar for about five seconds at most.
platform::Routine OpeningController::WaitForAnalyticsSdk() {
  IAnalyticsSdkStartup* sdk = _analyticsSdk;
  if (!sdk) co_return;
  while (!sdk->InitializeCompleted()) {
    _timeoutCounter += platform::Time::deltaTime();
    if (_timeoutCounter >= kAnalyticsTimeout) {
      LogManager::LogWarning(this, "the analytics SDK has not answered; going on without it");
      sdk->SetInitializeCompleted(true);
      break;
    }
    co_await platform::WaitSeconds(0);
  }
}

// Each move of the bar is awaited before the next stage begins, so the five moves alone take at
// least 2.5 s.
platform::Routine OpeningController::Initialize() {
  // 1.
  co_await platform::WaitSeconds(kFirstWait);

  // 2.
  if (_analyticsSdk) _analyticsSdk->Initialize();
  if (_notificationManager) _notificationManager->OnInitialize();
  _timeoutCounter = 0;
  const Environment::EnvironmentType environment =
      _clientEnvironment ? _clientEnvironment->EnvironmentType : ClientEnvironment::RunEnvironment();
  if (_gameConfigManager) _gameConfigManager->OnInitialize(Constants::ConfigGameName, environment);

  // 3. The configuration service always ends initialised, from the host or its packaged copy.
  while (_gameConfigManager && !_gameConfigManager->IsInitialized()) co_await platform::NextFrame();
  co_await AnimateLoading(0.2f);

  // 4.
  co_await WaitForAnalyticsSdk();
  co_await AnimateLoading(0.5f);

  // 5.
  if (auto* audio = _audioManager.get()) {
    // The wait tests _audioManager afresh each frame, not the local pointer, so it also ends if
    // the reference goes null.
    audio->Initialize();
    while (_audioManager && !_audioManager->Initialized) co_await platform::NextFrame();
  }
  co_await AnimateLoading(0.7f);

  // 6.
  if (auto* data = _gameDataManager.get()) data->Initialize();
  if (_analyticsManager) _analyticsManager->Initialize();
  if (_adManager) {
    // Comes after the game data's Initialize, because the ad SDK is given the player's id from
    // that data.
    _adManager->Initialize();
    _adManager->LoadRewardedAd();
  }
  co_await AnimateLoading(0.8f);

  // 7.
  co_await AnimateLoading(1.0f);

  // 8.
  if (_notificationManager) _notificationManager->SendLastClickedNotificationData();
  // True from here on, while the intro still plays and before the Game scene is asked for.
  _loadingFinished = true;
  PlayAnim();
}

// The scene change follows a timer, not the animation's end, so a longer intro needs a larger
// kIntroDuration.
void OpeningController::PlayAnim() {
  if (auto* anim = _anim.get()) anim->SetActive(true);
  if (auto* logo = _logo.get()) logo->SetActive(false);
  Extensions::InvokeWithDelay(this, kIntroDuration, [this] { LoadScene(); });
}

void OpeningController::LoadScene() {
  auto sceneLoadDelegate =
      SceneLoadDelegate::NewBuilder().SetAllowSceneActivation(true).SetUseLoadTransition(true).Build();
  if (!VeltSceneManager::instance) {
    LogManager::LogError(this, "no scene manager; the Game scene cannot be loaded");
    return;
  }
  VeltSceneManager::instance->LoadSceneAsync(VeltScene::Game, sceneLoadDelegate);
}

// Removing this leaves the header's extern declaration without a definition at link time.
template void platform::di::InjectInto<OpeningController>(OpeningController*, platform::di::Container&);
