#include "bot/BotPopups.h"

#include <fmt/format.h>

#include "bot/BotScreen.h"

#include "frame/LogManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "popups/ComingSoonPopupController.h"
#include "popups/FailPopupController.h"
#include "popups/InfoText.h"
#include "popups/NewEpisodePopupController.h"
#include "popups/NotificationPopupController.h"
#include "popups/PopupManager.h"
#include "popups/RatePopupController.h"
#include "popups/SuccessPopupController.h"
#include "popups/UpdatePopupController.h"

namespace bot {
namespace {



// The stars a player sees lit on the success popup.
int LitStars(const SuccessPopupController& success) {
  int lit = 0;
  for (int i = 1; i <= 3; ++i) {
    platform::Transform* on = success.transform()->Find(fmt::format("Stars/Star{}/On", i));
    if (on && on->gameObject()->activeInHierarchy() && on->localScale().x > 0.5f) ++lit;
  }
  return lit;
}

bool ToastShowing() {
  InfoText* toast = InfoText::instance.get();
  return toast && toast->visible();
}

}  // namespace

bool BotPopups::TapWhenReady(const char* action, platform::Vec2 screenPoint, float deltaTime) {
  if (!_reaction.Over(action, _style.reactionTime, deltaTime)) return false;
  platform::Input::ScriptTap(screenPoint);
  LogManager::Log(this, fmt::format("tapped {}", action));
  _lastAction = action;
  ++_taps;
  return true;
}

void BotPopups::Report(const PopupBase& panel) const {
  if (auto* success = dynamic_cast<const SuccessPopupController*>(&panel)) {
    const platform::ui::Text* money = success->moneyText();
    LogManager::Log(this, fmt::format("success popup: {} stars, {} money{}", LitStars(*success),
                                      money ? money->text() : "?", success->hasGiftShown() ? ", a new food" : ""));
  } else {
    LogManager::Log(this, fmt::format("{} popup", PopupTypeName(panel.type())));
  }
}

bool BotPopups::WatchRewardedVideo(float deltaTime) {
  const std::optional<float> secondsLeft = RewardedVideoSecondsLeft();
  if (!secondsLeft) return false;
  // A player watches to the end ("Reward granted"), then closes it.
  if (*secondsLeft > 0) {
    _reaction.Clear();
    return true;
  }
  // The doubled money follows with the claim animation: nothing more to tap on that popup.
  if (TapWhenReady("close the video", RewardedVideoClosePoint(), deltaTime)) _handled = true;
  return true;
}

bool BotPopups::Step(float deltaTime) {
  if (WatchRewardedVideo(deltaTime)) return true;
  PopupManager* manager = platform::FindObjectOfType<PopupManager>();
  if (!manager) return false;
  platform::ui::Image* dimmer = manager->dimmer();
  const bool dimmed = dimmer && dimmer->gameObject()->activeInHierarchy();
  PopupBase* panel = manager->currentPopup();
  if (!panel) {
    _reaction.Clear();
    return dimmed;
  }
  // A new popup: start afresh.
  if (panel->request().get() != _seenRequest) {
    _seenRequest = panel->request().get();
    _triedDoubling = false;
    _handled = false;
    _reported = false;
    _reaction.Clear();
  }
  // Still scaling in or out: a player waits for it to settle.
  if (!panel->isVisible() || _handled) return true;

  if (!_reported) {
    _reported = true;
    Report(*panel);
  }

  platform::Vec2 point;
  if (auto* success = dynamic_cast<SuccessPopupController*>(panel)) {
    const bool gift = success->hasGiftShown();
    if (gift || (!_style.skipDoubling && !_triedDoubling)) {
      // With a gift the claim is the way on; without, the doubled claim is worth a try.
      if (ScreenPointOf(success->claimButton(), point) && TapWhenReady("claim", point, deltaTime)) {
        _triedDoubling = true;
        _handled = gift;
      }
    } else if (!ToastShowing() && ScreenPointOf(success->skipButton(), point)) {
      if (TapWhenReady("skip", point, deltaTime)) _handled = true;
    }
  } else if (auto* fail = dynamic_cast<FailPopupController*>(panel)) {
    if (ScreenPointOf(fail->tryButton(), point) && TapWhenReady("try again", point, deltaTime)) _handled = true;
  } else if (auto* newEpisode = dynamic_cast<NewEpisodePopupController*>(panel)) {
    if (ScreenPointOf(newEpisode->playButton(), point) && TapWhenReady("play", point, deltaTime)) _handled = true;
  } else if (dynamic_cast<ComingSoonPopupController*>(panel)) {
    // Every episode is played: nothing more to do here.
  } else if (auto* rate = dynamic_cast<RatePopupController*>(panel)) {
    // Rating would leave the game for the store.
    if (ScreenPointOf(rate->laterButton(), point) && TapWhenReady("later", point, deltaTime)) _handled = true;
  } else if (auto* update = dynamic_cast<UpdatePopupController*>(panel)) {
    // An optional update can wait; a required one has no later button and bars the way.
    if (ScreenPointOf(update->laterButton(), point) && TapWhenReady("later", point, deltaTime)) _handled = true;
  } else if (auto* notification = dynamic_cast<NotificationPopupController*>(panel)) {
    if (ScreenPointOf(notification->okButton(), point) && TapWhenReady("allow", point, deltaTime)) _handled = true;
  } else if (ScreenPointOf(panel->closeButton(), point)) {
    TapWhenReady("close", point, deltaTime);
  }
  return true;
}

}  // namespace bot
