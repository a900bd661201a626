#include "bot/BotTruck.h"

#include <fmt/format.h>

#include "bot/BotScreen.h"

#include "data/FoodItem.h"
#include "data/GameDataManager.h"
#include "frame/LogManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"
#include "popups/ButtonBase.h"
#include "truck/OfferManager.h"
#include "truck/OfferSlot.h"
#include "truck/TruckSceneController.h"
#include "truck/UnlockedPopup.h"

namespace bot {
namespace {


// A card a player can still take: on screen, turned towards the player, not ticked.
bool Open(const OfferSlot& card) {
  if (!card.gameObject()->activeInHierarchy() || !card.offerItem()) return false;
  if (card._tick && card._tick->activeSelf()) return false;
  return card.transform()->localScale().x > 0.9f;
}

}  // namespace

bool BotTruck::TapWhenReady(const std::string& action, platform::Vec2 screenPoint, float deltaTime) {
  if (!_reaction.Over(action, _style.reactionTime, deltaTime)) return false;
  platform::Input::ScriptTap(screenPoint);
  LogManager::Log(this, fmt::format("truck: tapped {}", action));
  _lastAction = action;
  return true;
}

bool BotTruck::TapWhenReady(const std::string& action, const ButtonBase* button, float deltaTime) {
  platform::Vec2 point;
  if (!ScreenPointOf(button, point)) return false;
  return TapWhenReady(action, point, deltaTime);
}

bool BotTruck::WatchVideo(float deltaTime) {
  const std::optional<float> secondsLeft = RewardedVideoSecondsLeft();
  if (!secondsLeft) return false;
  // Watched to the end ("Reward granted"), then closed.
  if (*secondsLeft > 0) return true;
  TapWhenReady("close the video", RewardedVideoClosePoint(), deltaTime);
  return true;
}

bool BotTruck::Step(float deltaTime) {
  OfferManager* offers = platform::FindObjectOfType<OfferManager>();
  if (!offers || !offers->presenting()) {
    _inVisit = false;
    _reaction.Clear();
    return false;
  }
  if (!_inVisit) {
    _inVisit = true;
    _triedVideo = false;
    ++_visits;
    LogManager::Log(this, fmt::format("truck: visit {}", _visits));
  }
  if (WatchVideo(deltaTime)) return true;
  Choose(*offers, deltaTime);
  return true;
}

void BotTruck::Choose(OfferManager& offers, float deltaTime) {
  TruckSceneController* controller = offers._truckSceneController.get();
  if (!controller) return;
  // The unlocked panel: claim once its button takes taps.
  if (UnlockedPopup* panel = controller->_unlockedPopup.get(); panel && panel->gameObject()->activeInHierarchy()) {
    if (panel->claimBound()) TapWhenReady("claim", panel->_claimButton.get(), deltaTime);
    return;
  }
  if (!controller->clicksEnabled()) return;

  const GameDataManager* gameData = platform::FindObjectOfType<GameDataManager>(true);
  const float money = gameData ? gameData->moneyAmount() : 0.0f;
  for (const auto& ref : controller->_offerSlots) {
    const OfferSlot* card = ref.get();
    if (!card || !Open(*card)) continue;
    const OfferItem& item = *card->offerItem();
    const std::string food = item.foodItem ? item.foodItem->id() : "?";
    if (!item.isRewarded && static_cast<float>(item.price) <= money) {
      TapWhenReady(fmt::format("buy {} for {}", food, item.price), card->_button.get(), deltaTime);
      return;
    }
    if (item.isRewarded && _style.watchVideos && !_triedVideo) {
      if (TapWhenReady("watch for " + food, card->_button.get(), deltaTime)) _triedVideo = true;
      return;
    }
  }
  // Nothing more to be had: no thanks, once it shows.
  TapWhenReady("no thanks", controller->_noThanksButton.get(), deltaTime);
}

}  // namespace bot
