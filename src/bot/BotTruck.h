#pragma once
// What the player bot does while the truck view shows: it buys each food it can afford, claims the
// rewarded one by watching the video to its end, closes each unlocked panel, and leaves with no
// thanks when nothing more can be had. It looks at the screen as a player would and taps by
// synthetic pointer input only, after a short reaction time.
//
//   BotTruck truck({.reactionTime = 0.6f, .watchVideos = true});
//   if (truck.Step(deltaTime)) return;  // the truck view shows: leave the level alone this frame
#include <string>

#include "bot/BotScreen.h"
#include "platform/core/Math.h"

class ButtonBase;
class OfferManager;

namespace bot {

class BotTruck {
 public:
  struct Style {
    // Seconds between seeing a button and tapping it.
    float reactionTime = 0.6f;
    // Tap the rewarded card and watch the video; false: leave the free food alone.
    bool watchVideos = true;
  };

  BotTruck() = default;
  explicit BotTruck(Style style) : _style(style) {}

  // Once per frame. True while the truck view shows.
  bool Step(float deltaTime);

  // What the bot last tapped ("buy <food>", "watch for <food>", "claim", "close the video",
  // "no thanks"); empty before the first tap.
  const std::string& lastAction() const { return _lastAction; }
  int visits() const { return _visits; }

 private:
  bool TapWhenReady(const std::string& action, const ButtonBase* button, float deltaTime);
  bool TapWhenReady(const std::string& action, platform::Vec2 screenPoint, float deltaTime);
  bool WatchVideo(float deltaTime);
  void Choose(OfferManager& offers, float deltaTime);

  Style _style;
  ReactionDelay _reaction;
  std::string _lastAction;
  bool _inVisit = false;
  bool _triedVideo = false;
  int _visits = 0;
};

}  // namespace bot
