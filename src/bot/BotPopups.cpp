#include "bot/BotPopups.h"

#include <fmt/format.h>

#include "bot/BotScreen.h"

#include "frame/LogManager.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/immediate/Gui.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdMediation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "popups/ButtonBase.h"
#include "popups/ComingSoonPopupController.h"
#include "popups/FailPopupController.h"
#include "popups/InfoText.h"
#include "popups/NewEpisodePopupController.h"
#include "popups/PopupManager.h"
#include "popups/SuccessPopupController.h"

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
  if (_pending != action) {
    _pending = action;
    _waited = 0;
  }
  _waited += deltaTime;
  if (_waited < _style.reactionTime) return false;
  platform::Input::ScriptTap(screenPoint);
  LogManager::Log(this, fmt::format("tapped {}", action));
  _lastAction = action;
  ++_taps;
  _pending.clear();
  _waited = 0;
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
  // The video covers the screen as a modal layer; without one there is nothing to watch, and the
  // SDK is not asked (asking would make it).
  platform::immediate::Gui* gui = platform::immediate::Gui::current();
  if (!gui || !gui->hasModalPanel()) return false;
  auto sdk = std::dynamic_pointer_cast<platform::sdk::SimulatedAdMediation>(platform::sdk::AdMediation());
  if (!sdk || !sdk->showing()) return false;
  // A player watches to the end ("Reward granted"), then closes it.
  if (sdk->videoSecondsLeft() > 0) {
    _pending.clear();
    return true;
  }
  const platform::device::ScreenSize screen = platform::device::Screen();
  const auto layout = platform::sdk::RewardedOverlayLayout::For(static_cast<float>(screen.width),
                                                                static_cast<float>(screen.height));
  const auto& close = layout.skipOrClose;
  // The doubled money follows with the claim animation: nothing more to tap on that popup.
  if (TapWhenReady("close the video", {close.x + close.width / 2, close.y + close.height / 2}, deltaTime))
    _handled = true;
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
    _pending.clear();
    return dimmed;
  }
  // A new popup: start afresh.
  if (panel->request().get() != _seenRequest) {
    _seenRequest = panel->request().get();
    _triedDoubling = false;
    _handled = false;
    _reported = false;
    _pending.clear();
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
  } else if (ScreenPointOf(panel->closeButton(), point)) {
    TapWhenReady("close", point, deltaTime);
  }
  return true;
}

}  // namespace bot
