#pragma once
// What the player bot does when a popup is up: it looks at the screen as a player would (which panel
// shows, which of its buttons take taps, whether the toast says the video cannot load) and taps by
// synthetic pointer input only, after a short reaction time. A popup says what it is by its role:
// the success popup ("popup:success") gets its claim, doubled claim or skip, the last one
// ("popup:final") is left alone, and any other popup ("popup") is answered by its buttons' roles
// (retry, next, claim, close), so a new popup needs no step of its own here unless it asks for
// something other than those.
//
//   BotPopups popups({.skipDoubling = false});
//   if (popups.Step(screen, deltaTime)) return;  // a popup is up: leave the level alone this frame
#include <string>

#include "bot/BotScreen.h"
#include "platform/core/Math.h"

namespace bot {

class BotPopups {
 public:
  struct Style {
    // Seconds between seeing a button and tapping it.
    float reactionTime = 0.6f;
    // Skip the doubled claim at once instead of trying the video first.
    bool skipDoubling = false;
  };

  BotPopups() = default;
  explicit BotPopups(Style style) : _style(style) {}

  // A popup that leaves the screen for less than this and comes back is the same one (a fade or
  // a view switch passed over it), not a new one.
  static constexpr float kGoneFor = 1.0f;

  // Once per frame, before anything covers the popups (the truck view): which popup shows.
  void Notice(const Screen& screen, float deltaTime);
  // Once per frame after Notice, when nothing covers the popups. True while a popup or the claim
  // animation covers the level.
  bool Step(const Screen& screen, float deltaTime);

  // What the bot last tapped ("claim", "skip", "try again", "play", "close", "close the video",
  // "complete the video"); empty before the first tap.
  const std::string& lastAction() const { return _lastAction; }
  int taps() const { return _taps; }

 private:
  bool TapWhenReady(const std::string& action, const platform::ui::RoleElement* button, float deltaTime);
  bool TapWhenReady(const std::string& action, platform::Vec2 screenPoint, float deltaTime);
  // The rewarded video the doubled claim plays: watched to its end, then closed.
  bool WatchRewardedVideo(const Screen& screen, float deltaTime);
  void AnswerSuccess(const Screen& screen, float deltaTime);
  // One log line with what the popup shows, as a player reads it.
  void Report(const Screen& screen, const platform::ui::RoleElement& panel) const;

  Style _style;
  ReactionDelay _reaction;
  std::string _lastAction;
  int _taps = 0;
  bool _triedDoubling = false;
  // This popup has had its answer; the bot waits for it to go.
  bool _handled = false;
  bool _reported = false;
  // A popup is on the screen, and which.
  bool _popupShown = false;
  std::string _seenPopup;
  float _goneFor = kGoneFor;
};

}  // namespace bot
