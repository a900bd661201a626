#include "bot/BotPopups.h"

#include <fmt/format.h>

#include "platform/input/Input.h"

namespace bot {

namespace roles = platform::ui::roles;
using platform::ui::RoleElement;

bool BotPopups::TapWhenReady(const std::string& action, platform::Vec2 screenPoint, float deltaTime) {
  if (!_reaction.Over(action, _style.reactionTime, deltaTime)) return false;
  platform::Input::ScriptTap(screenPoint);
  Say("BotPopups", fmt::format("tapped {}", action));
  _lastAction = action;
  ++_taps;
  return true;
}

bool BotPopups::TapWhenReady(const std::string& action, const RoleElement* button, float deltaTime) {
  return button && TapWhenReady(action, button->rect.center(), deltaTime);
}

void BotPopups::Report(const Screen& screen, const RoleElement& panel) const {
  if (panel.role == roles::kPopupSuccess) {
    const RoleElement* money = screen.Find(roles::kMoney, roles::kEarned);
    const std::string amount = money && !money->texts.empty() ? money->texts.front() : "?";
    Say("BotPopups", fmt::format("success popup: {} stars, {} money{}", screen.All(roles::kStar).size(), amount,
                                 screen.Shows(roles::kNewFood) ? ", a new food" : ""));
  } else {
    Say("BotPopups", fmt::format("{} popup", panel.label));
  }
}

bool BotPopups::WatchRewardedVideo(const Screen& screen, float deltaTime) {
  const VideoView video = VideoView::Read(screen);
  if (!video.covering) return false;
  // A player watches to the end ("Reward granted"), then closes it.
  if (!video.finish) {
    _reaction.Clear();
    return true;
  }
  // The doubled money follows with the claim animation: nothing more to tap on that popup.
  if (TapWhenReady(video.finishAction, *video.finish, deltaTime)) _handled = true;
  return true;
}

void BotPopups::AnswerSuccess(const Screen& screen, float deltaTime) {
  const bool gift = screen.Shows(roles::kNewFood);
  if (gift) {
    // The claim is the way on.
    if (TapWhenReady("claim", screen.FindTappable(roles::kClaim), deltaTime)) _handled = true;
  } else if (!_style.skipDoubling && !_triedDoubling) {
    // Without a gift the doubled claim is worth a try.
    if (TapWhenReady("claim", screen.FindTappable(roles::kClaimDoubled), deltaTime)) _triedDoubling = true;
  } else if (!screen.Shows(roles::kToast)) {
    if (TapWhenReady("skip", screen.FindTappable(roles::kSkip), deltaTime)) _handled = true;
  }
}

void BotPopups::Notice(const Screen& screen, float deltaTime) {
  // The truck view covers the popup it came after (and the level camera is off meanwhile): that
  // popup has had its answer, and is not a new one when the view goes.
  if (screen.Shows(roles::kTruck)) return;
  const RoleElement* panel = screen.Find(roles::kPopup);
  if (!panel) {
    if (_popupShown) _reaction.Clear();
    _popupShown = false;
    _goneFor += deltaTime;
    return;
  }
  const bool same = panel->label == _seenPopup;
  const bool cameBack = !_popupShown && same && _goneFor < kGoneFor;
  const bool isNew = _popupShown ? !same : !cameBack;
  _popupShown = true;
  _goneFor = 0;
  // A new popup: start afresh.
  if (isNew) {
    _seenPopup = panel->label;
    _triedDoubling = false;
    _handled = false;
    _reported = false;
    _reaction.Clear();
  }
}

bool BotPopups::Step(const Screen& screen, float deltaTime) {
  if (WatchRewardedVideo(screen, deltaTime)) return true;
  // The agreement at the first start: a player accepts it.
  if (const RoleElement* accept = screen.FindTappable(roles::kAccept)) {
    TapWhenReady("accept the agreement", accept, deltaTime);
    return true;
  }
  const RoleElement* panel = screen.Find(roles::kPopup);
  // The claim animation runs over the dimmed screen.
  if (!panel) return screen.Shows(roles::kDimmer);
  // Still scaling in or out: a player waits for it to settle.
  if (!panel->interactable || _handled) return true;

  if (!_reported) {
    _reported = true;
    Report(screen, *panel);
  }

  // What the popup is, it says by its role; any other popup is answered by its buttons.
  if (panel->role == roles::kPopupSuccess) {
    AnswerSuccess(screen, deltaTime);
  } else if (panel->role == roles::kPopupFinal) {
    // Every episode is played: nothing more to do here.
  } else if (const RoleElement* retry = screen.FindTappable(roles::kRetry)) {
    if (TapWhenReady("try again", retry, deltaTime)) _handled = true;
  } else if (const RoleElement* next = screen.FindTappable(roles::kNext)) {
    if (TapWhenReady("play", next, deltaTime)) _handled = true;
  } else if (const RoleElement* claim = screen.FindTappable(roles::kClaim)) {
    if (TapWhenReady("claim", claim, deltaTime)) _handled = true;
  } else {
    TapWhenReady("close", screen.FindTappable(roles::kClose), deltaTime);
  }
  return true;
}

}  // namespace bot
