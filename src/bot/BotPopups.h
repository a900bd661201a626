#pragma once
// What the player bot does when a popup is up: it looks at the screen as a player would (which panel
// shows, which of its buttons are on screen, whether the toast says the video cannot load) and taps
// by synthetic pointer input only, after a short reaction time.
//
//   BotPopups popups({.skipDoubling = false});
//   if (popups.Step(deltaTime)) return;  // a popup is up: leave the level alone this frame
#include <string>

#include "bot/BotScreen.h"
#include "platform/core/Math.h"

class PopupBase;
class PopupManager;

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

  // Once per frame. True while a popup or the claim animation covers the level.
  bool Step(float deltaTime);

  // What the bot last tapped ("claim", "skip", "try again", "play", "close"); empty before the first tap.
  const std::string& lastAction() const { return _lastAction; }
  int taps() const { return _taps; }

 private:
  bool TapWhenReady(const char* action, platform::Vec2 screenPoint, float deltaTime);
  // The rewarded video the doubled claim plays: watched to its end, then closed.
  bool WatchRewardedVideo(float deltaTime);
  // One log line with what the popup shows, as a player reads it.
  void Report(const PopupBase& panel) const;

  Style _style;
  ReactionDelay _reaction;
  std::string _lastAction;
  int _taps = 0;
  bool _triedDoubling = false;
  // This popup has had its answer; the bot waits for it to go.
  bool _handled = false;
  bool _reported = false;
  const void* _seenRequest = nullptr;
};

}  // namespace bot
