#pragma once
// Decides when the truck is needed, shows and hides the truck view in place of the level, chooses the
// offered foods and their prices, records the claims and hands back to the level flow at the end.
//
//   offerManager->PresentOffer(episodeProgress, /*useTransition=*/true);   // level flow
//   offerManager->OnTruckSceneEnded.Add(this, [this] { Reload(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/ConfigData.h"
#include "data/FoodItem.h"
#include "platform/core/Engine.h"
#include "truck/OfferItem.h"

namespace platform::render {
class Camera;
}
class EpisodeProgressData;
class GameDataManager;
class ILevelEvents;
class TransitionCanvas;
class TruckSceneController;

class OfferManager : public platform::Component {
 public:
  // The packaged template cloned under the root before a level that an offer follows.
  static constexpr const char* kTruckTemplate = "Truck";
  static constexpr float kCheapFactorMin = Config::TruckPricing::kCheapMin, kCheapFactorMax = Config::TruckPricing::kCheapMax;
  static constexpr float kDearFactorMin = Config::TruckPricing::kDearMin, kDearFactorMax = Config::TruckPricing::kDearMax;
  static constexpr int kMaxOffers = 3;

  // Editor settings.
  platform::ObjectRef<platform::Transform> _root;
  platform::ObjectRef<TruckSceneController> _truckSceneController;

  platform::Event<> OnTruckScenePresented;
  platform::Event<> OnTruckSceneEnded;

  // levelManager may be absent (a truck view outside the level flow).
  void OnInject(GameDataManager* gameDataManager, TransitionCanvas* transitionCanvas, ILevelEvents* levelManager);

  void PresentOffer(std::shared_ptr<EpisodeProgressData> episodeProgress, bool useTransition);
  std::vector<OfferItem> PrepareOfferItems();
  void ItemClaimed(const OfferItem& item, bool isRewarded);
  // `whenCovered` runs once the fade covers the truck, just before the view goes: what must vanish
  // with the view (the last unlocked panel) goes unseen rather than a frame before the fade.
  void CloseOffer(std::function<void()> whenCovered = {});

  // The offers for the first kMaxOffers locked foods of `foods` (catalogue order) at price factor r
  // for the player's money: the last one rewarded (unless `lastRewarded` is false), prices truncated
  // toward zero. The n offers paid with money share M x r by weights 1..n: one costs M x r, two cost
  // a third and two thirds of it, three a sixth, a third and a half.
  static std::vector<OfferItem> PriceOffers(const FoodList& foods, float money, float r, bool lastRewarded = true);
  // The factor drawn from the cheap range when the player watched enough videos or sees the first
  // offer of the game, else from the dear range (the configuration's, the game's own by default).
  static float DrawPriceFactor(float watchRatio, float threshold, bool isFirstOffer,
                               const Config::TruckPricing& pricing = Config::TruckPricing());

  platform::GameObject* truck() const { return _truck.get(); }
  bool presenting() const { return _presenting; }

 private:
  void _levelManager_OnLevelLoadStart();
  void ShowView();
  void DropTruck();
  void EndVisit();

  platform::ObjectRef<platform::GameObject> _truck;
  platform::ObjectRef<platform::render::Camera> _mainCamera;
  std::shared_ptr<EpisodeProgressData> _episodeProgressData;
  GameDataManager* _gameDataManager = nullptr;
  TransitionCanvas* _transitionCanvas = nullptr;
  bool _presenting = false;
  bool _closing = false;
  std::uint64_t _visit = 0;
  static constexpr float kDriveOffSeconds = 0.75f;
  static constexpr const char* kTruckLeaveState = "Leave";
  // Starts the truck's drive-off; false when there is no truck to drive.
  bool DriveTruckOff();
  std::function<void()> _whenCovered;
};
