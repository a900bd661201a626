#include "truck/OfferManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/EpisodeProgressData.h"
#include "data/GameDataManager.h"
#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "frame/TransitionCanvas.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "popups/InfoText.h"
#include "shared/ILevelEvents.h"
#include "shared/Money.h"
#include "truck/TruckSceneController.h"
#include "truck/TruckWindow.h"

void OfferManager::OnInject(GameDataManager* gameDataManager, TransitionCanvas* transitionCanvas,
                            ILevelEvents* levelManager) {
  _gameDataManager = gameDataManager;
  _transitionCanvas = transitionCanvas;
  _mainCamera = platform::render::Camera::main();
  if (levelManager) levelManager->OnLevelLoadStart.Add(this, [this] { _levelManager_OnLevelLoadStart(); });
}

// --- the truck held for the level ---------------------------------------------------------------

void OfferManager::_levelManager_OnLevelLoadStart() {
  std::shared_ptr<EpisodeProgressData> episode = _gameDataManager ? _gameDataManager->episodeProgress() : nullptr;
  const bool offerMayFollow = (episode && episode->hasOfferAfterLevel()) ||
                              (_gameDataManager && _gameDataManager->ShouldPresentOffer());
  if (offerMayFollow) {
    LogManager::Log(this, "prepare offer");
    // A replayed level keeps one truck: the old one is hidden at once and gone at the frame's end.
    DropTruck();
    _truck = platform::Prefabs::Instantiate(kTruckTemplate, _root.get());
    // Behind the view's cards and panel.
    if (auto* truck = _truck.get()) {
      truck->transform()->SetSiblingIndex(0);
      if (auto* window = truck->GetComponent<TruckWindow>(); window && episode && episode->foodItems())
        window->ShowFoods(*episode->foodItems());
    }
    return;
  }
  DropTruck();
  platform::SceneManager::ReleaseUnusedAssets();
}

void OfferManager::DropTruck() {
  if (auto* old = _truck.get()) {
    old->SetActive(false);
    platform::Destroy(old);
  }
  _truck = {};
}

// --- presenting and closing ------------------------------------------------------------------

void OfferManager::PresentOffer(std::shared_ptr<EpisodeProgressData> episodeProgress, bool useTransition) {
  LogManager::Log(this, "present offer");
  _episodeProgressData = std::move(episodeProgress);
  if (!useTransition || !_transitionCanvas) {
    ShowView();
    return;
  }
  platform::ObjectRef<OfferManager> self(this);
  _transitionCanvas->Show([self] {
    OfferManager* manager = self.get();
    if (!manager) return;
    manager->ShowView();
    manager->_transitionCanvas->Hide();
  });
}

void OfferManager::ShowView() {
  ++_visit;
  _presenting = true;
  OnTruckScenePresented.Invoke();
  // The camera itself is switched off, not its object: the level's objects that hang on the
  // camera's object keep their state for the level that follows the visit.
  if (auto* camera = _mainCamera.get()) camera->SetEnabled(false);
  if (auto* root = _root.get()) root->gameObject()->SetActive(true);
  if (auto* controller = _truckSceneController.get()) controller->Initialize();
}

void OfferManager::ItemClaimed(const OfferItem& item, bool /*isRewarded*/) {
  if (_episodeProgressData && item.foodItem) _episodeProgressData->FoodUnlocked(item.foodItem->id());
  if (_gameDataManager) _gameDataManager->OfferPresented();
}

void OfferManager::CloseOffer(std::function<void()> whenCovered) {
  if (whenCovered) {
    _whenCovered = [first = std::move(_whenCovered), then = std::move(whenCovered)] {
      if (first) first();
      then();
    };
  }
  if (_closing) return;
  if (_gameDataManager) _gameDataManager->OfferPresented();
  // The visit ends under the fade: hidden at once, the truck would uncover the level as it was left
  // (its level-end panel with the old money) until the next level's fade covered it again.
  platform::Transform* root = _root.get();
  if (_transitionCanvas && root && root->gameObject()->activeInHierarchy()) {
    _closing = true;
    // The truck drives off to the right first, then the fade covers the street.
    const float driveOff = DriveTruckOff() ? kDriveOffSeconds : 0.0f;
    platform::ObjectRef<OfferManager> self(this);
    const std::uint64_t visit = _visit;
    Extensions::InvokeWithDelay(this, driveOff, [self, visit] {
      OfferManager* manager = self.get();
      if (!manager || manager->_visit != visit) return;
      manager->_transitionCanvas->Show([self] {
        if (OfferManager* again = self.get()) again->EndVisit();
      });
    });
    return;
  }
  EndVisit();
}

bool OfferManager::DriveTruckOff() {
  platform::GameObject* truck = _truck.get();
  auto* animator = truck && truck->activeInHierarchy() ? truck->GetComponent<platform::anim::Animator>() : nullptr;
  if (!animator || !animator->controller() || animator->controller()->FindState(kTruckLeaveState) < 0) return false;
  animator->Play(kTruckLeaveState);
  return true;
}

void OfferManager::EndVisit() {
  _closing = false;
  // A toast about the truck's video means nothing in the level that follows.
  if (InfoText* toast = InfoText::instance.get()) toast->HideNow();
  if (auto covered = std::exchange(_whenCovered, {})) covered();
  if (auto* root = _root.get()) root->gameObject()->SetActive(false);
  if (auto* camera = _mainCamera.get()) camera->SetEnabled(true);
  _presenting = false;
  OnTruckSceneEnded.Invoke();
}

// --- choosing and pricing ------------------------------------------------------------------------

std::vector<OfferItem> OfferManager::PrepareOfferItems() {
  std::vector<OfferItem> offers;
  if (!_episodeProgressData) {
    LogManager::LogError(this, "no episode to prepare offers for");
    return offers;
  }
  const float ratio = _episodeProgressData->rewardedWatchPercentAfterOffer();
  const float money = _gameDataManager ? _gameDataManager->moneyAmount() : 0.0f;
  const auto config = _gameDataManager ? _gameDataManager->configData() : nullptr;
  const Config::TruckPricing pricing = config ? config->truckPricing() : Config::TruckPricing();
  const float r = DrawPriceFactor(ratio, _episodeProgressData->rewardedWatchPercentTreshold(),
                                  _episodeProgressData->isFirstOffer(), pricing);
  if (const auto& foods = _episodeProgressData->foodItems())
    offers = PriceOffers(*foods, money, r, pricing.lastOfferRewarded);
  _episodeProgressData->FirstThreeOffered();
  return offers;
}

float OfferManager::DrawPriceFactor(float watchRatio, float threshold, bool isFirstOffer,
                                    const Config::TruckPricing& pricing) {
  const std::vector<float> range = watchRatio >= threshold || isFirstOffer ? pricing.cheap() : pricing.dear();
  return platform::random::FloatRange(range[0], range[1]);
}

std::vector<OfferItem> OfferManager::PriceOffers(const FoodList& foods, float money, float r, bool lastRewarded) {
  std::vector<std::shared_ptr<FoodItem>> candidates;
  for (const auto& food : foods) {
    if (candidates.size() == static_cast<size_t>(kMaxOffers)) break;
    if (food && food->locked()) candidates.push_back(food);
  }
  const int k = static_cast<int>(candidates.size());
  std::vector<OfferItem> offers;
  offers.reserve(candidates.size());
  const int paid = lastRewarded ? k - 1 : k;
  const float weights = static_cast<float>(paid * (paid + 1) / 2);
  for (int i = 0; i < k; ++i) {
    const bool rewarded = i >= paid;
    float price = 0;
    // Written as the two-offer rule reads (M x r / 3, 2 x M x r / 3), so its prices are exactly those.
    if (!rewarded) price = static_cast<float>(i + 1) * money * r / weights;
    offers.emplace_back(candidates[i], TruncateTowardZero(price), rewarded);
  }
  return offers;
}
