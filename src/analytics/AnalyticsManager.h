#pragma once
// The one service through which the game reports what the player does. It lives for the whole run
// and publishes itself as AnalyticsManager::instance. Every event starts with "user_id",
// "apps_flyer_id" and "game_session_id" (but "notification_app_open", which has its own three
// parameters); the game session id is new at every level start, and the events after it carry that
// level's index and episode until the next. Until the analytics SDK is usable, events are queued
// with the parameters they had when raised.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/IAdAnalytics.h"
#include "analytics/EventQueuController.h"
#include "analytics/IAnalyticsManager.h"
#include "platform/base/Object.h"
#include "platform/events/Event.h"
#include "popups/IUiAnalytics.h"
#include "truck/TruckAnalytics.h"

class GameDataManager;
namespace Ads {
class AdManager;
}

namespace Helpers::AnalyticsManager {

class FirebaseInitializer;

class AnalyticsManager final : public IAnalyticsManager,
                               public Ads::IAdAnalytics,
                               public ITruckAnalytics,
                               public IUiAnalytics {
 public:
  static AnalyticsManager* instance;

  // Any of them may be null (tests).
  AnalyticsManager(GameDataManager* gameDataManager, FirebaseInitializer* firebaseInitializer, Ads::AdManager* adManager);
  ~AnalyticsManager() override;
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  // Once, by the loading routine, after the game data and before the ads. The backends given here
  // replace the analytics SDK's (tests).
  void Initialize(std::vector<std::shared_ptr<IAnalyticsManager>> backends = {});

  void LevelStartEvent(int levelIndex, const std::string& episodeId);
  void LevelFailEvent(int levelIndex, float starProgress, int numWrongOrder, int numTotalOrder);
  void LevelCompleteEvent(int levelIndex, float moneyEarned, int starCount, float starProgress, int numWrongOrder,
                          int numTotalOrder);
  void TruckArrivedEvent(float totalCost) override;
  void TruckItemClaimEvent(const std::string& itemName, int price) override;
  void AdRequest(Ads::AdFormat adFormat) override;
  void AdRequestFailed(Ads::AdFormat adFormat) override;
  void AdLoad(Ads::AdFormat adFormat);
  void AdLoadFailed(Ads::AdFormat adFormat, int errorCode);
  void RewardedAdStart(const Ads::Reward& reward) override;
  void RewardedAdStartFail(const Ads::Reward& reward, int errorCode) override;
  void RewardedAdCompleted(const Ads::Reward& reward) override;
  void RewardedAdSkip(const Ads::Reward& reward) override;
  void RewardedAdClick(const Ads::Reward& reward) override;
  void RefusedReward(const Ads::Reward& reward) override;
  void UiInteraction(const std::string& uiName) override;
  void SettingsChanged(const std::string& name, bool status);
  void NotificationAppOpenEvent(const std::string& notificationId);

  void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override;
  void LogEventWithParam(GenericAnalyticEvent ev, const std::vector<AnalyticsParameter>& parameters) override;

  const EventQueuController& eventQueue() const { return _eventQueuController; }
  const std::optional<std::string>& gameSessionId() const { return _gameSessionId; }
  int lastLevelIndex() const { return _lastLevelIndex; }

 private:
  void ResumeVisitContext();
  std::vector<AnalyticsParameter> Common();
  AnalyticsParameter AppsFlyerIdParam();
  AnalyticsParameter CurrentMoney() const;
  AnalyticsParameter LastLevelIndex() const;
  // "config_version": the played configuration's "version", absent before one is taken over.
  AnalyticsParameter ConfigVersion() const;
  std::vector<AnalyticsParameter> RewardParams(const Ads::Reward& reward);
  bool IsRewardedReady() const;
  static void Append(std::vector<AnalyticsParameter>& to, std::initializer_list<AnalyticsParameter> more);
  static std::string LogLine(const std::string& head, const std::vector<AnalyticsParameter>& parameters);

  std::vector<std::shared_ptr<IAnalyticsManager>> _analyticsManagerList;
  platform::ObjectRef<GameDataManager> _gameDataManager;
  FirebaseInitializer* _firebaseInitializer = nullptr;
  Ads::AdManager* _adManager = nullptr;
  EventQueuController _eventQueuController;
  std::optional<std::string> _userId;
  AnalyticsParameter _userIdParam{"user_id", std::optional<std::string>()};
  std::optional<std::string> _appsflyerIdCache;
  std::optional<std::string> _gameSessionId;
  int _lastLevelIndex = -1;
  std::string _episodeId;
  platform::Subscriptions _adSubscriptions;
};

}  // namespace Helpers::AnalyticsManager
