/*
 * Takes a level from load to its end and on to the next one: the level's data becomes a list of
 * orders, each order is played with the customer at the counter, and the share of items dropped
 * decides the stars and the popup. Awake prepares the episode and Start loads the first level;
 * later levels go through Reload, which either runs LoadLevel again in the same scene or loads the
 * scene anew. In between, control moves by events: the order manager reports items and order ends,
 * the character manager reports arrivals and exits, and the popup's buttons lead to the money
 * animation, the truck or the next level. The counters and the order list belong to one level and
 * are reset by LoadLevel, so handlers that outlive a level must not carry its state along.
 */
#include "level/flow/LevelManager.h"

#include <numeric>

#include "ads/AdManager.h"
#include "ads/IAdAnalytics.h"
#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "data/PrefabManager.h"
#include "frame/LogManager.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltSceneManager.h"
#include "level/characters/CharacterManager.h"
#include "level/orders/OrderManager.h"
#include "level/slots/DropTarget.h"
#include "level/slots/SlotManager.h"
#include "level/tutorial/TutorialManager.h"
#include "popups/InfoText.h"
#include "popups/LevelEndPopupRequests.h"
#include "popups/PopupManager.h"
#include "shared/Money.h"
#include "shared/MoneyDisplay.h"
#include "truck/OfferManager.h"

using Game::Audio::AudioType;

using Game::Audio::AudioManager;

// --- scene set-up ------------------------------------------------------------------------------

void LevelManager::OnInject(CharacterManager* characterManager, OrderManager* orderManager, SlotManager* slotManager,
                            GameDataManager* gameDataManager, PopupManager* popupManager, Ads::AdManager* adManager,
                            DropTarget* dropTarget, OfferManager* offerManager,
                            Config::GameConfigManager* gameConfigManager, PrefabManager* prefabManager,
                            TransitionCanvas* transitionCanvas, PersistenceManager* persistenceManager,
                            platform::di::Optional<TutorialManager> tutorialManager,
                            platform::di::Optional<MoneyDisplay> moneyDisplay) {
  _characterManager = characterManager;
  _orderManager = orderManager;
  _slotManager = slotManager;
  _gameDataManager = gameDataManager;
  _popupManager = popupManager;
  _adManager = adManager;
  _dropTarget = dropTarget;
  _offerManager = offerManager;
  _gameConfigManager = gameConfigManager;
  _prefabManager = prefabManager;
  _transitionCanvas = transitionCanvas;
  _persistenceManager = persistenceManager;
  // Added once at injection and kept across in-place reloads; LoadLevel only sets the counter back
  // to zero.
  _dropTarget->OnFoodItemRejected.Add(this, [this] { ++_wrongItemsDropped; });
  // The tutorial removes itself when none is due; the reference then reads as empty.
  _tutorialManager = tutorialManager.get();
  _moneyDisplay = moneyDisplay.get();
}

void LevelManager::Awake() {
  // The rest of the set-up waits until every object of the scene has its services.
  _episodeProgress = _gameDataManager ? _gameDataManager->episodeProgress() : nullptr;
  // Returning here leaves _setUp unset, so Start does not load a level that has no episode behind
  // it.
  if (!_episodeProgress) {
    LogManager::LogError(this, "no current episode: the level cannot be set up");
    return;
  }
  if (_prefabManager) _prefabManager->LoadPrefabDataFor(_episodeProgress->episodeId());
  // _gameDataManager needs no null check here: a null one would have left _episodeProgress null
  // and ended the method above. The references of the listed episodes are cleared before
  // OnPrefabDataLoaded, so nothing that call sets up is wiped again.
  if (GameData* data = _gameDataManager->gameData())
    for (const auto& episode : data->episodeProgresses())
      if (episode) episode->ClearFoodReferences();
  _episodeProgress->OnPrefabDataLoaded();
  if (_episodeProgress->foodItems()) _slotManager->Initialize(*_episodeProgress->foodItems());
  _setUp = true;
}

void LevelManager::Start() {
  if (_setUp) LoadLevel();
}

// --- level load --------------------------------------------------------------------------------

void LevelManager::LoadLevel() {
  if (auto* audio = AudioManager::instance.get()) {
    audio->Stop(AudioType::TimeProgress, 0);
    audio->Play(static_cast<AudioType>(_gameDataManager->GetEpisodeAudioType()), true, 1, 1);
  }
  // LoadLevel also runs on in-place reloads of the same object, so everything counted during the
  // previous level has to be reset here.
  _earnedMoney = 0;
  _orderItemsDropped = 0;
  _wrongItemsDropped = 0;
  _startedLevel = false;
  _presentingOffer = false;

  _levelData = _gameDataManager->GetLevelData();
  // Without level data the order list is empty, and PlayTapped then refuses to start.
  _orders = _levelData ? _levelData->CreateOrders() : std::vector<std::shared_ptr<Order>>{};
  // The denominator of the star progress, fixed for the whole level although _orders shrinks as
  // orders end: orders of 3, 4 and 5 items give 12.
  _totalNoOrderItemsInLevel = std::accumulate(_orders.begin(), _orders.end(), 0,
                                              [](int sum, const auto& order) { return sum + order->totalItemCount(); });
  OnLevelLoadStart.Invoke();

  // An offer ends this load before any customer is made or OnLevelShown is raised, though
  // OnLevelLoadStart has gone out already. The end of the truck visit calls Reload, which starts a
  // fresh load.
  if (_gameDataManager->ShouldPresentOffer() && PresentOffer(false)) return;
  // One customer per order: _orderManager_OnOrderEnded relies on this when it drops the front
  // order and sends the front customer off together.
  _characterManager->Initialize(static_cast<int>(_orders.size()), _episodeProgress->episodeId());
  platform::SceneManager::ReleaseUnusedAssets();
  OnLevelShown.Invoke();
}

// --- play --------------------------------------------------------------------------------------

void LevelManager::PlayTapped() {
  // A second tap does nothing until LoadLevel clears the flag. The check on _levelData also lets
  // HandleLevelEnd use it without a test of its own.
  if (_startedLevel || !_levelData) return;
  _startedLevel = true;
  OnLevelStarted.Invoke();
  if (auto* audio = AudioManager::instance.get()) audio->Play(AudioType::TimeProgressStart, false, 0, 1);
  // The first order does not wait for OnCharacterEntered, because Initialize already places
  // customer 0 at the counter position; only later customers walk there.
  StartOrder();
  if (auto* analytics = Helpers::AnalyticsManager::AnalyticsManager::instance)
    analytics->LevelStartEvent(_episodeProgress->totalLevelIndex(), _episodeProgress->episodeId());
  if (_episodeProgress->hasTutorial()) ShowTutorial();
  HapticManager::MediumImpact();
}

void LevelManager::StartOrder() {
  if (_orders.empty()) return;
  _orderManager->StartOrder(_orders.front());
  // Both subscriptions last for one order. Their tokens are kept so that the end of the order can
  // remove them before the next StartOrder adds new ones.
  _orderEndedToken = _orderManager->OnOrderEnded.Add(this, [this](float p) { _orderManager_OnOrderEnded(p); });
  _itemDroppedToken = _orderManager->OnOrderItemDropped.Add(
      this, [this](const std::shared_ptr<FoodItem>& food) { _orderManager_OnOrderItemDropped(food); });
}

void LevelManager::_orderManager_OnOrderItemDropped(const std::shared_ptr<FoodItem>& food) {
  // A null food item earns nothing but still counts as a dropped item, so it moves the stars and
  // not the money.
  if (food) _earnedMoney += food->price;
  ++_orderItemsDropped;
  // With 12 items in the level, the third one dropped reports 3 / 12 = 0.25.
  OnStarProgressChanged.Invoke(static_cast<float>(_orderItemsDropped) /
                               static_cast<float>(_totalNoOrderItemsInLevel));
}

void LevelManager::_orderManager_OnOrderEnded(float) {
  if (_orders.empty()) return;
  // This copy keeps the order alive: the erase below drops the list's pointer, and OrderEnded
  // still needs the order by reference.
  std::shared_ptr<Order> ended = _orders.front();
  _orders.erase(_orders.begin());
  // If these stayed subscribed, the next order would add a second pair of handlers and each of its
  // items would be counted and paid twice.
  _orderManager->OnOrderEnded.Remove(_orderEndedToken);
  _orderManager->OnOrderItemDropped.Remove(_itemDroppedToken);
  _characterManager->OrderEnded(*ended);
  if (!_orders.empty()) {
    // Added for one call only, so each arrival starts one order; the order that follows subscribes
    // again when it ends.
    _characterManager->OnCharacterEntered.AddOnce(this, [this] { StartOrder(); });
  } else {
    // The level ends when the last customer has left (with a quick last order the one before may
    // still be walking off and leave first).
    auto token = std::make_shared<platform::Event<>::Token>();
    *token = _characterManager->OnCharacterExited.Add(this, [this, token] {
      // CharacterExited erases the customer before raising the event, so the list is already empty
      // for the last one. With two still leaving, the first exit sees one left and returns, and
      // the second ends the level.
      if (!_characterManager->characters().empty()) return;
      // Add returns the token only after the lambda exists, hence the shared holder filled in
      // afterwards. Without the removal this handler would stay on for the levels that follow an
      // in-place reload.
      _characterManager->OnCharacterExited.Remove(*token);
      HandleLevelEnd();
    });
  }
}

// --- level end ---------------------------------------------------------------------------------

int LevelManager::StarCountFor(float progress, const std::array<float, 3>& thresholds) {
  int stars = 0;
  // The highest threshold reached wins, and equality counts. With thresholds 0.3, 0.6 and 0.9, a
  // progress of 0.7 sets 1, then 2, and stays at 2. The thresholds must ascend, since a later one
  // that is met overrides an earlier one that is not.
  for (size_t i = 0; i < thresholds.size(); ++i)
    if (progress >= thresholds[i]) stars = static_cast<int>(i) + 1;
  return stars;
}

void LevelManager::HandleLevelEnd() {
  OnLevelEnded.Invoke();
  // A level without items counts as progress 0 instead of dividing by zero.
  const float progress = _totalNoOrderItemsInLevel > 0 ? static_cast<float>(_orderItemsDropped) /
                                                             static_cast<float>(_totalNoOrderItemsInLevel)
                                                       : 0.0f;
  const int stars = StarCountFor(progress, _levelData->starTresholds());
  LogManager::Log(this, "level ended with " + std::to_string(stars) + " stars");
  if (stars == 0) {
    HandleLevelFail(progress);
  } else {
    HandleLevelSuccess(stars, progress);
  }
}

void LevelManager::HandleLevelFail(float progress) {
  if (auto* analytics = Helpers::AnalyticsManager::AnalyticsManager::instance)
    analytics->LevelFailEvent(_episodeProgress->totalLevelIndex(), progress, _wrongItemsDropped, _totalNoOrderItemsInLevel);
  // This path calls neither LevelPassed nor MoneyEarned, so the money counted during play is not
  // credited.
  auto request = std::make_shared<FailPopupRequest>(_episodeProgress);
  request->setShouldDismiss(false);
  request->OnCloseClicked.AddOnce(this, [this] { Reload(); });
  _popupManager->Present(request, true);
}

void LevelManager::HandleLevelSuccess(int starCount, float progress) {
  // Sent before LevelPassed, so the event reads the level index while the progress still stands at
  // the level just played.
  if (auto* analytics = Helpers::AnalyticsManager::AnalyticsManager::instance)
    analytics->LevelCompleteEvent(_episodeProgress->totalLevelIndex(), _earnedMoney, starCount, progress,
                                  _wrongItemsDropped, _totalNoOrderItemsInLevel);
  _gameDataManager->LevelPassed();
  // The earnings are credited here, before the popup opens, so skipping needs no credit of its
  // own. A completed advertisement credits the same amount once more in OnRewardedResult: 40
  // earned becomes 40 + 40 = 80.
  _gameDataManager->MoneyEarned(_earnedMoney);

  _successPopReq = std::make_shared<SuccessPopupRequest>(starCount, TruncateTowardZero(_earnedMoney), _episodeProgress);
  _successPopReq->setShouldDismiss(false);
  _successPopReq->setNewFoodItem(_episodeProgress->foodItemToUnlock());
  if (_successPopReq->hasNewFood()) _episodeProgress->FoodUnlocked(_successPopReq->newFoodItem()->id());
  _successPopReq->OnCloseClicked.Add(this, [this] { SkipTapped(); });
  // Not AddOnce: when no advertisement is ready, or one is not completed, the popup stays open and
  // the same button must work again.
  _successPopReq->OnClaimClicked.Add(this, [this] { ClaimTapped(); });
  _popupManager->Present(_successPopReq, true);
}

void LevelManager::SkipTapped() {
  if (!_successPopReq) return;
  _successPopReq->setButtonsEnabled(false);
  ShowMoneyClaimAnimation(false);
  if (Ads::IAdAnalytics* analytics = Ads::FindAdAnalytics()) analytics->RefusedReward(_reward);
}

void LevelManager::ClaimTapped() {
  if (!_successPopReq) return;
  // With a new food item on the popup, claiming skips the advertisement and goes straight to the
  // claim animation.
  if (_successPopReq->hasNewFood()) {
    _successPopReq->setButtonsEnabled(false);
    ShowMoneyClaimAnimation(true);
    return;
  }
  if (Ads::IAdAnalytics* analytics = Ads::FindAdAnalytics()) analytics->RewardedAdClick(_reward);
  // The buttons are still enabled at this point, so after the message the player can try again or
  // skip.
  if (!IsRewardedReady()) {
    if (auto* toast = InfoText::instance.get()) toast->Show(InfoText::Type::NoRewarded);
    return;
  }
  _successPopReq->setButtonsEnabled(false);
  ShowRewardedAd();
}

void LevelManager::OnRewardedResult(Ads::RewardedResult result) {
  if (!_successPopReq) return;
  // Anything short of completion gives no reward; the buttons come back on so that the player is
  // not stuck on the popup.
  if (result != Ads::RewardedResult::Completed) {
    _successPopReq->setButtonsEnabled(true);
    return;
  }
  _episodeProgress->DidWatchRewarded();
  _gameDataManager->MoneyEarned(_earnedMoney);
  // The reward has been credited, so no further claim on this popup may reach MoneyEarned again.
  _successPopReq->OnClaimClicked.Clear();
  ShowMoneyClaimAnimation(true);
}

// Holds at most one subscription to the animation's end: the previous token is removed before the
// new one is added, and the handler removes its own, so one end moves the game on once.
void LevelManager::ShowMoneyClaimAnimation(bool isDouble) {
  // Subscribed first: the claim animation may report its end at once.
  _popupManager->OnMoneyClaimAnimEnded.Remove(_claimAnimToken);
  _claimAnimToken = _popupManager->OnMoneyClaimAnimEnded.Add(this, [this] { _popupManager_OnMoneyClaimAnimEnded(); });
  _popupManager->ShowMoneyClaimAnimation(isDouble);
  // The money was credited before this call on both the skip and the claim path, so the display
  // runs up to the final amount.
  if (auto* display = _moneyDisplay.get()) display->AnimateToCurrentMoney();
}

void LevelManager::_popupManager_OnMoneyClaimAnimEnded() {
  _popupManager->OnMoneyClaimAnimEnded.Remove(_claimAnimToken);
  _claimAnimToken = {};
  // The order of the checks matters: a due offer comes before the next level, and its end calls
  // Reload, which then deals with the remaining levels.
  if (_episodeProgress->hasOfferNow() && PresentOffer(true)) return;
  if (_episodeProgress->hasMoreLevels()) {
    Reload();
    return;
  }
  if (!_successPopReq) return;
  // Subscribed before Dismiss is raised, so that a popup that closes at once is still heard.
  _successPopReq->OnDismissed.AddOnce(this, [this] { ShowNewEpisodePopup(); });
  _successPopReq->Dismiss.Invoke();
}

void LevelManager::ShowNewEpisodePopup() {
  std::shared_ptr<EpisodeProgressData> current = _gameDataManager->episodeProgress();
  // _episodeProgress is the episode fetched in Awake, while current is asked for afresh. Equal ids
  // mean the game has not moved on to another episode, so there is none to announce.
  if (!current || current->episodeId() == _episodeProgress->episodeId()) {
    _popupManager->Present(std::make_shared<ComingSoonPopupRequest>(), true);
    return;
  }
  auto request = std::make_shared<NewEpisodePopupRequest>(
      _prefabManager ? _prefabManager->GetEpisodeDataFor(current->episodeId()) : nullptr);
  request->setShouldDismiss(false);
  // The request's own event holds the handler, so capturing the shared pointer in it would make
  // the request keep itself alive.
  std::weak_ptr<NewEpisodePopupRequest> weak = request;
  request->OnCloseClicked.AddOnce(this, [this, weak] {
    if (auto r = weak.lock()) r->setButtonsEnabled(false);
    Reload();
  });
  _popupManager->Present(request, true);
}

// --- reload ------------------------------------------------------------------------------------

void LevelManager::Reload() {
  LogManager::Log(this, "reload");
  _presentingOffer = false;
  // Levels of the same episode can reuse the scene. Otherwise the scene is loaded again, because
  // only Awake fetches the episode and sets up its prefabs and slots.
  if (_episodeProgress->hasMoreLevels()) {
    // The fade may call back later, so the lambda looks the manager up again instead of trusting a
    // raw this.
    platform::ObjectRef<LevelManager> self(this);
    auto reloadInPlace = [self] {
      LevelManager* manager = self.get();
      if (!manager) return;
      manager->LoadLevel();
      if (manager->_persistenceManager) manager->_persistenceManager->SaveToDisk();
      // Hidden last, so the cover stays up while the old level is replaced and saved.
      if (auto* fade = manager->_transitionCanvas) fade->Hide();
    };
    // After a truck visit the fade already covers the screen.
    if (_transitionCanvas && _transitionCanvas->alpha() < 1) {
      _transitionCanvas->Show(reloadInPlace);
    } else {
      // Reached with the screen fully covered, or with no canvas at all; there is nothing to wait
      // for.
      reloadInPlace();
    }
    return;
  }
  if (!VeltSceneManager::instance) {
    LogManager::LogError(this, "no scene manager: the Game scene cannot be reloaded");
    return;
  }
  VeltSceneManager::instance->LoadSceneAsync(
      VeltScene::Game, SceneLoadDelegate::NewBuilder().SetAllowSceneActivation(true).SetUseLoadTransition(true).Build());
}

// --- the truck, the rewarded advertisement, the tutorial and analytics -------------------------

bool LevelManager::PresentOffer(bool useTransition) {
  OfferManager* offers = _offerManager;
  // Subscribed before the offer is presented, so an end reported at once still leads to Reload.
  offers->OnTruckSceneEnded.AddOnce(this, [this] { Reload(); });
  _presentingOffer = true;
  offers->PresentOffer(_episodeProgress, useTransition);
  // The result is true on every call, so both callers stop there and leave the next step to the
  // Reload above.
  return true;
}

void LevelManager::ShowTutorial() {
  // Gone once it has run (or when it found no tutorial due).
  if (TutorialManager* tutorial = _tutorialManager.get()) tutorial->ShowTutorial();
}

bool LevelManager::IsRewardedReady() {
  return _adManager->IsRewardedReady();
}

void LevelManager::ShowRewardedAd() {
  Ads::AdManager* ads = _adManager;
  // One answer is awaited: the result, or a failure to display, which brings no result and would
  // otherwise leave the popup's buttons off for good.
  struct Pending {
    platform::Event<const std::string&, Ads::RewardedResult>::Token result;
    platform::Event<const std::string&, int>::Token failed;
  };
  // Shared because the handlers need tokens that exist only once both have been added; the copies
  // of finish all see the values filled in below.
  auto pending = std::make_shared<Pending>();
  auto finish = [ads, pending] {
    // Whichever answer comes first removes both handlers, so the next advertisement does not run
    // leftovers of this one.
    ads->OnRewardedResult.Remove(pending->result);
    ads->OnRewardedFailedToDisplay.Remove(pending->failed);
  };
  pending->result = ads->OnRewardedResult.Add(this, [this, finish](const std::string&, Ads::RewardedResult result) {
    finish();
    OnRewardedResult(result);
  });
  pending->failed = ads->OnRewardedFailedToDisplay.Add(this, [this, finish](const std::string&, int) {
    finish();
    LogManager::LogWarning(this, "the rewarded advertisement could not be shown");
    if (_successPopReq) _successPopReq->setButtonsEnabled(true);
    if (auto* toast = InfoText::instance.get()) toast->Show(InfoText::Type::NoRewarded);
  });
  // Shown only after both handlers are in place, since a failure may be reported from within this
  // call.
  ads->ShowRewardedAd(_reward);
}

