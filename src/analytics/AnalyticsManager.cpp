/*
 * Turns game, ad and settings happenings into named analytics events with parameter lists. An
 * event method starts from the common or reward parameters, appends its own and hands the list to
 * LogEvent, which queues it until Firebase is initialized and afterwards passes it to the first
 * backend. LevelStartEvent stores the level index, episode and session id that later events reuse,
 * so it has to come before the other events of that level. Initialize supplies the backends, the
 * user id and the ad subscriptions, and should run before events are reported.
 */
#include "analytics/AnalyticsManager.h"

#include <cmath>

#include "ads/AdManager.h"
#include "ads/Reward.h"
#include "analytics/FirebaseAnalyticsManager.h"
#include "analytics/FirebaseInitializer.h"
#include "data/GameDataManager.h"
#include "data/SettingsManager.h"
#include "frame/LogManager.h"
#include "platform/device/Device.h"
#include "platform/sdk/AttributionSdk.h"

namespace Helpers::AnalyticsManager {

AnalyticsManager* AnalyticsManager::instance = nullptr;

namespace {

// The value name sent as "ad_format".
const char* AdFormatName(Ads::AdFormat format) {
  switch (format) {
    case Ads::AdFormat::rewarded: return "rewarded";
  }
  // Reached just for a value outside the enum; the function still has to return a valid string.
  return "rewarded";
}

AnalyticsParameter Format(Ads::AdFormat format) { return {"ad_format", AdFormatName(format)}; }

}  // namespace

AnalyticsManager::AnalyticsManager(GameDataManager* gameDataManager, FirebaseInitializer* firebaseInitializer,
                                   Ads::AdManager* adManager) {
  // 1. _lastLevelIndex and _episodeId start at -1 and "".
  // 2.
  instance = this;
  _gameDataManager = gameDataManager;
  _firebaseInitializer = firebaseInitializer;
  _adManager = adManager;
  // 3.
  _eventQueuController.OnInitialize(firebaseInitializer, this);
  // The settings service reports each switch the player changes.
  SettingsManager::SetAnalyticsReport([](const std::string& name, bool value) {
    // Goes through instance instead of capturing this, so the report reaches whichever manager is
    // current and does nothing when there is none.
    if (instance) instance->SettingsChanged(name, value);
  });
}

AnalyticsManager::~AnalyticsManager() {
  // A manager that has been replaced must leave the instance and the settings report alone, since
  // both now serve its successor.
  if (instance != this) return;
  instance = nullptr;
  SettingsManager::SetAnalyticsReport({});
}

void AnalyticsManager::Initialize(std::vector<std::shared_ptr<IAnalyticsManager>> backends) {
  LogManager::Log(this, "Analytics Manager Initialized");
  // The user id is read once here and reused by Common, so a later change in the game data does
  // not reach the events.
  if (GameDataManager* data = _gameDataManager.get(); data && data->gameData()) _userId = data->gameData()->userId();
  _userIdParam = AnalyticsParameter("user_id", _userId);
  if (_adManager) {
    // Loaded and failed-to-load arrive through these subscriptions; the ad provider reports start,
    // completion, skip and display failure by calling the IAdAnalytics methods directly.
    _adSubscriptions.Add(_adManager->OnRewardedLoaded.Subscribe([this](const std::string&) { AdLoad(Ads::AdFormat::rewarded); }));
    _adSubscriptions.Add(_adManager->OnRewardedFailedToLoad.Subscribe(
        [this](const std::string&, int errorCode) { AdLoadFailed(Ads::AdFormat::rewarded, errorCode); }));
  }
  // An empty list means the default: a single Firebase backend.
  if (backends.empty()) backends.push_back(std::make_shared<FirebaseAnalyticsManager>());
  _analyticsManagerList = std::move(backends);
  // The answer may come after this manager or the game data has gone, so the callback holds an
  // ObjectRef instead of this and checks it again on arrival.
  platform::ObjectRef<GameDataManager> data = _gameDataManager;
  platform::sdk::RequestAdvertisingIdentifier([data](const platform::sdk::AdvertisingIdAnswer& answer) {
    GameDataManager* manager = data.get();
    if (!answer.trackingEnabled || !manager || !manager->gameData()) return;
    manager->gameData()->userAdvertisementId = answer.identifier;
    // Tells the subscribers of the game data that it changed, as the identifier was written
    // straight into the field.
    manager->gameData()->OnStateChanged.Invoke();
  });
}

// --- the events -----------------------------------------------------------------------------------

void AnalyticsManager::LevelStartEvent(int levelIndex, const std::string& episodeId) {
  // The new session id and the two fields below must be set before Common and Append read them;
  // otherwise level_start would carry the previous level's session and episode.
  _gameSessionId = platform::device::NewRandomUuid();
  _lastLevelIndex = levelIndex;
  _episodeId = episodeId;
  auto p = Common();
  Append(p, {{"level_index", levelIndex}, {"episode_id", _episodeId}, CurrentMoney()});
  LogEvent("level_start", p);
}

// The level index comes from the caller but the episode id from the last LevelStartEvent, so the
// two agree only if that level was started through it.
void AnalyticsManager::LevelFailEvent(int levelIndex, float starProgress, int numWrongOrder, int numTotalOrder) {
  auto p = Common();
  Append(p, {{"level_index", levelIndex},
             {"episode_id", _episodeId},
             CurrentMoney(),
             {"star_progression", starProgress},
             {"wrong_order", numWrongOrder},
             {"total_order", numTotalOrder}});
  LogEvent("level_fail", p);
}

// The money gained is cut to whole units, not rounded: 49.9 is sent as 49. current_money is the
// balance at the moment of the call, so it includes the gain only if the caller has already added
// it.
void AnalyticsManager::LevelCompleteEvent(int levelIndex, float moneyEarned, int starCount, float starProgress,
                                          int numWrongOrder, int numTotalOrder) {
  auto p = Common();
  Append(p, {{"level_index", levelIndex},
             {"episode_id", _episodeId},
             CurrentMoney(),
             {"money_gained", static_cast<std::int32_t>(std::trunc(moneyEarned))},
             {"star_gained", starCount},
             {"star_progression", starProgress},
             {"wrong_order", numWrongOrder},
             {"total_order", numTotalOrder}});
  LogEvent("level_complete", p);
}

// A truck visit resumed at start (the game was closed with an offer due) comes before any level of
// this run: it belongs to the level won before, in the current episode, and has a session of its own.
void AnalyticsManager::ResumeVisitContext() {
  // A level index of 0 or more means a level has started or an earlier call has filled the context
  // in, so further events of the same visit keep the same session id.
  if (_lastLevelIndex >= 0) return;
  GameDataManager* data = _gameDataManager.get();
  const auto episode = data ? data->episodeProgress() : nullptr;
  if (!episode) return;
  // With totalLevelIndex() at 7, the visit is reported under level 6.
  _lastLevelIndex = episode->totalLevelIndex() - 1;
  _episodeId = episode->episodeId();
  if (!_gameSessionId) _gameSessionId = platform::device::NewRandomUuid();
}

void AnalyticsManager::TruckArrivedEvent(float totalCost) {
  // Has to run before Common, which copies the session id into the list.
  ResumeVisitContext();
  auto p = Common();
  Append(p, {LastLevelIndex(), {"episode_id", _episodeId}, CurrentMoney(), {"items_total_cost", totalCost}});
  LogEvent("truck_arrived", p);
}

void AnalyticsManager::TruckItemClaimEvent(const std::string& itemName, int price) {
  ResumeVisitContext();
  auto p = Common();
  Append(p, {LastLevelIndex(), {"episode_id", _episodeId}, CurrentMoney(), {"item_name", itemName}, {"item_price", price}});
  LogEvent("truck_item_claim", p);
}

void AnalyticsManager::AdRequest(Ads::AdFormat adFormat) {
  auto p = Common();
  Append(p, {Format(adFormat)});
  LogEvent("ad_request", p);
}

void AnalyticsManager::AdRequestFailed(Ads::AdFormat adFormat) {
  auto p = Common();
  Append(p, {Format(adFormat)});
  LogEvent("ad_request_fail", p);
}

// Called from the subscription made in Initialize.
void AnalyticsManager::AdLoad(Ads::AdFormat adFormat) {
  auto p = Common();
  Append(p, {Format(adFormat)});
  LogEvent("ad_load", p);
}

void AnalyticsManager::AdLoadFailed(Ads::AdFormat adFormat, int errorCode) {
  auto p = Common();
  Append(p, {Format(adFormat), {"error_code", errorCode}});
  LogEvent("ad_load_fail", p);
}

void AnalyticsManager::RewardedAdStart(const Ads::Reward& reward) { LogEvent("rewarded_ad_start", RewardParams(reward)); }

// The error code follows the full reward list, so a failed start can be compared with
// rewarded_ad_start field by field.
void AnalyticsManager::RewardedAdStartFail(const Ads::Reward& reward, int errorCode) {
  auto p = RewardParams(reward);
  Append(p, {{"error_code", errorCode}});
  LogEvent("rewarded_ad_start_fail", p);
}

void AnalyticsManager::RewardedAdCompleted(const Ads::Reward& reward) {
  LogEvent("rewarded_ad_completed", RewardParams(reward));
}

void AnalyticsManager::RewardedAdSkip(const Ads::Reward& reward) { LogEvent("rewarded_ad_skip", RewardParams(reward)); }

void AnalyticsManager::RewardedAdClick(const Ads::Reward& reward) {
  auto p = RewardParams(reward);
  // Readiness is asked at the time of the report, so the click has to be reported before the show
  // starts, or the value would describe the state after it.
  Append(p, {{"ad_available", IsRewardedReady()}});
  LogEvent("rewarded_ad_click", p);
}

void AnalyticsManager::RefusedReward(const Ads::Reward& reward) {
  auto p = RewardParams(reward);
  Append(p, {{"ad_available", IsRewardedReady()}});
  LogEvent("rw_skip_button_click", p);
}

// Sends level index -1 when no level or resumed visit has set one yet.
void AnalyticsManager::UiInteraction(const std::string& uiName) {
  auto p = Common();
  Append(p, {LastLevelIndex(), CurrentMoney(), {"ui_name", uiName}});
  LogEvent("ui_interaction", p);
}

void AnalyticsManager::SettingsChanged(const std::string& name, bool status) {
  auto p = Common();
  Append(p, {LastLevelIndex(), {"settings_type", name}, {"settings_status", status}});
  LogEvent("settings_config", p);
}

// Builds its own list instead of using Common, which would add a session id. Without game data the
// user and AppsFlyer ids stay unset, but both parameters are still in the list.
void AnalyticsManager::NotificationAppOpenEvent(const std::string& notificationId) {
  std::optional<std::string> userId, appsFlyerId;
  if (GameDataManager* data = _gameDataManager.get(); data && data->gameData()) {
    userId = data->gameData()->userId();
    appsFlyerId = data->gameData()->AppsFlyerId;
  }
  LogEvent("notification_app_open",
           {{"user_id", userId}, {"apps_flyer_id", appsFlyerId}, {"notification_id", notificationId}});
}

// --- the general paths ----------------------------------------------------------------------------

void AnalyticsManager::LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& given) {
  // Every event but the app-open one (three parameters exactly) says which configuration the game
  // played, so live play can be set beside a simulation of the same file.
  std::vector<AnalyticsParameter> parameters = given;
  // Added before the queue check, so a queued event keeps the configuration version that was in
  // play when it happened.
  if (eventName != "notification_app_open") parameters.push_back(ConfigVersion());
  // 1.
  if (_analyticsManagerList.empty() || !_analyticsManagerList.front())
    LogManager::LogError(this, "no analytics backend yet for " + eventName);
  // 2.
  if (!_firebaseInitializer || !_firebaseInitializer->IsInitialized) {
    // The parameters are already complete here: money, level and session are the values of the
    // moment of the event, not of the later moment when Firebase is ready.
    _eventQueuController.AddEvent(eventName, parameters);
    return;
  }
  // 3.
  if (!_analyticsManagerList.empty() && _analyticsManagerList.front())
    _analyticsManagerList.front()->LogEvent(eventName, parameters);
  // 4.
  LogManager::Log(this, LogLine(eventName, parameters));
}

void AnalyticsManager::LogEventWithParam(GenericAnalyticEvent ev, const std::vector<AnalyticsParameter>& parameters) {
  // Unlike LogEvent, this path drops an event that comes before Firebase is ready, and it passes
  // the event to all backends, not just the first. It adds no configuration version either.
  if (!_firebaseInitializer || !_firebaseInitializer->IsInitialized) return;
  for (auto& backend : _analyticsManagerList)
    if (backend) backend->LogEventWithParam(ev, parameters);
  LogManager::Log(this, LogLine(GenericAnalyticEventName(ev), parameters));
}

// --- parameters -----------------------------------------------------------------------------------

std::vector<AnalyticsParameter> AnalyticsManager::Common() {
  std::vector<AnalyticsParameter> p;
  // Room for the longest list, that of LevelCompleteEvent: 3 common parameters and 8 of its own
  // make 11, so Append does not have to reallocate.
  p.reserve(12);
  p.push_back(_userIdParam);
  p.push_back(AppsFlyerIdParam());
  p.push_back({"game_session_id", _gameSessionId});
  return p;
}

AnalyticsParameter AnalyticsManager::AppsFlyerIdParam() {
  // Looked up again on each call until the cache holds a value, since the id may not be there at
  // the first events; from then on the cached value is sent even if the game data changes.
  if (!_appsflyerIdCache) {
    if (GameDataManager* data = _gameDataManager.get(); data && data->gameData())
      _appsflyerIdCache = data->gameData()->AppsFlyerId;
  }
  return {"apps_flyer_id", _appsflyerIdCache};
}

AnalyticsParameter AnalyticsManager::CurrentMoney() const {
  const GameDataManager* data = _gameDataManager.get();
  // Without a data manager the balance is sent as 0, so the parameter is still present.
  return {"current_money", data ? data->moneyAmount() : 0.0f};
}

AnalyticsParameter AnalyticsManager::ConfigVersion() const {
  const GameDataManager* data = _gameDataManager.get();
  const auto config = data ? data->configData() : nullptr;
  // The version is left unset when the data manager, the configuration or its version is missing;
  // the parameter itself is still added.
  return {"config_version", config && config->version ? std::optional<std::string>(*config->version) : std::nullopt};
}

AnalyticsParameter AnalyticsManager::LastLevelIndex() const { return {"level_index", _lastLevelIndex}; }

// Shared by the rewarded events, so that they carry the same fields in the same order. item_name
// is empty for a reward that claims no item.
std::vector<AnalyticsParameter> AnalyticsManager::RewardParams(const Ads::Reward& reward) {
  auto p = Common();
  Append(p, {LastLevelIndex(), CurrentMoney(), {"reward", reward.rewardName}, {"item_name", reward.itemId}});
  return p;
}

// False without an ad manager, so ad_available can still be filled in.
bool AnalyticsManager::IsRewardedReady() const { return _adManager && _adManager->IsRewardedReady(); }

void AnalyticsManager::Append(std::vector<AnalyticsParameter>& to, std::initializer_list<AnalyticsParameter> more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Gives the head line, then one "id: value" line per parameter; with no parameters the head line
// stands alone. The text ends in a line break in both cases.
std::string AnalyticsManager::LogLine(const std::string& head, const std::vector<AnalyticsParameter>& parameters) {
  std::string line = head + " event sent!\n";
  if (!parameters.empty()) {
    line += "With parameters:\n";
    for (const AnalyticsParameter& p : parameters) line += p.Id + ": " + p.ObjectText() + "\n";
  }
  return line;
}

}  // namespace Helpers::AnalyticsManager
