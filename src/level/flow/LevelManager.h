#pragma once
// Runs the life of a level in the Game scene: generates it, waits for the player to start it, serves
// the customers' orders one after the other, counts the money and the delivered items, decides
// success or failure with the star count, runs the level-end popups, hands over to the food truck
// when an offer is due, and reloads the next level behind the fade, or the whole Game scene when the
// episode is finished. It also queues the start-of-level popups (update, coming soon, rating).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ads/Reward.h"
#include "data/LevelData.h"
#include "platform/core/Engine.h"
#include "platform/di/Inject.h"
#include "shared/ILevelEvents.h"

namespace Ads {
class AdManager;
}
namespace Config {
class GameConfigManager;
}
class CharacterManager;
class DropTarget;
class EpisodeProgressData;
class GameDataManager;
class MoneyDisplay;
class OfferManager;
class OrderManager;
class PersistenceManager;
class PopupManager;
class PrefabManager;
class SlotManager;
class SuccessPopupRequest;
class TransitionCanvas;
class TutorialManager;

class LevelManager : public platform::Component, public ILevelEvents {
 public:
  // The name of the doubled-reward advertisement's reward.
  static constexpr const char* kRewardName = "moneyx2";

  void OnInject(CharacterManager* characterManager, OrderManager* orderManager, SlotManager* slotManager,
                GameDataManager* gameDataManager, PopupManager* popupManager, Ads::AdManager* adManager,
                DropTarget* dropTarget, OfferManager* offerManager, Config::GameConfigManager* gameConfigManager,
                PrefabManager* prefabManager, TransitionCanvas* transitionCanvas,
                PersistenceManager* persistenceManager, platform::di::Optional<TutorialManager> tutorialManager,
                platform::di::Optional<MoneyDisplay> moneyDisplay);
  void Awake() override;
  void Start() override;

  // The level's events (OnLevelLoadStart, OnLevelStarted, OnLevelEnded, OnStarProgressChanged) are
  // declared by ILevelEvents.
  void PlayTapped() override;
  const std::shared_ptr<LevelData>& levelData() const override { return _levelData; }

  // The stars (0 to 3) a delivered fraction earns: the number of the last threshold it reaches.
  static int StarCountFor(float progress, const std::array<float, 3>& thresholds);

  // Level state, for the displays, the bot and tests.
  float earnedMoney() const { return _earnedMoney; }
  int orderItemsDropped() const { return _orderItemsDropped; }
  int wrongItemsDropped() const { return _wrongItemsDropped; }
  int totalNoOrderItemsInLevel() const { return _totalNoOrderItemsInLevel; }
  bool startedLevel() const { return _startedLevel; }
  // The food truck was presented for this level and has not ended yet (the level screen takes no
  // taps meanwhile). False while no truck can be shown: a queued offer then waits, saved, for it.
  bool presentingOffer() const { return _presentingOffer; }
  // Orders not yet finished; the first is the one being served.
  const std::vector<std::shared_ptr<Order>>& orders() const { return _orders; }
  const std::shared_ptr<EpisodeProgressData>& episodeProgress() const { return _episodeProgress; }

 private:
  void LoadLevel();
  void StartOrder();
  void _orderManager_OnOrderItemDropped(const std::shared_ptr<FoodItem>& food);
  void _orderManager_OnOrderEnded(float progress);
  void HandleLevelEnd();
  void HandleLevelFail(float progress);
  void HandleLevelSuccess(int starCount, float progress);
  void SkipTapped();
  void ClaimTapped();
  void OnRewardedResult(Ads::RewardedResult result);
  void ShowMoneyClaimAnimation(bool isDouble);
  void _popupManager_OnMoneyClaimAnimEnded();
  void ShowNewEpisodePopup();
  void Reload();

  bool PresentOffer(bool useTransition);
  bool IsRewardedReady();
  void ShowRewardedAd();
  // The tutorial is held by a reference that empties when it removes itself (or is absent from a
  // bare test scene).
  void ShowTutorial();

  CharacterManager* _characterManager = nullptr;
  OrderManager* _orderManager = nullptr;
  SlotManager* _slotManager = nullptr;
  GameDataManager* _gameDataManager = nullptr;
  PopupManager* _popupManager = nullptr;
  Ads::AdManager* _adManager = nullptr;
  DropTarget* _dropTarget = nullptr;
  OfferManager* _offerManager = nullptr;
  Config::GameConfigManager* _gameConfigManager = nullptr;
  TransitionCanvas* _transitionCanvas = nullptr;
  PersistenceManager* _persistenceManager = nullptr;
  platform::ObjectRef<MoneyDisplay> _moneyDisplay;
  platform::ObjectRef<TutorialManager> _tutorialManager;

  std::shared_ptr<LevelData> _levelData;
  std::vector<std::shared_ptr<Order>> _orders;
  float _earnedMoney = 0;
  int _totalNoOrderItemsInLevel = 0;
  int _orderItemsDropped = 0;
  int _wrongItemsDropped = 0;
  std::shared_ptr<SuccessPopupRequest> _successPopReq;
  std::shared_ptr<EpisodeProgressData> _episodeProgress;
  bool _startedLevel = false;
  Ads::Reward _reward{kRewardName, {}};
  bool _setUp = false;
  bool _presentingOffer = false;

  PrefabManager* _prefabManager = nullptr;
  platform::Event<float>::Token _orderEndedToken;
  platform::Event<const std::shared_ptr<FoodItem>&>::Token _itemDroppedToken;
  platform::Event<>::Token _characterToken;
  platform::Event<>::Token _claimAnimToken;
};
