#pragma once
// What the player bot does while the truck view shows: it buys each food it can afford, claims the
// rewarded one by watching the video to its end, closes each unlocked panel, and leaves with no
// thanks when nothing more can be had. It reads the cards (their role, food and price), the money
// counter and the buttons off the screen as a player would and taps by synthetic pointer input only,
// after a short reaction time.
//
//   BotTruck truck({.reactionTime = 0.6f, .watchVideos = true});
//   if (truck.Step(screen, deltaTime)) return;  // the truck view shows: leave the level alone
#include <string>

#include "bot/BotScreen.h"
#include "platform/core/Math.h"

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
  bool Step(const Screen& screen, float deltaTime);
  // The same, with a look of its own at the screen.
  bool Step(float deltaTime) { return Step(Screen::Look(), deltaTime); }

  // What the bot last tapped ("buy <food> for <price>", "watch for <food>", "claim",
  // "close the video", "complete the video", "no thanks"); empty before the first tap.
  const std::string& lastAction() const { return _lastAction; }
  int visits() const { return _visits; }

 private:
  bool TapWhenReady(const std::string& action, const platform::ui::RoleElement* button, float deltaTime);
  bool TapWhenReady(const std::string& action, platform::Vec2 screenPoint, float deltaTime);
  bool WatchVideo(const Screen& screen, float deltaTime);
  void Choose(const Screen& screen, float deltaTime);

  Style _style;
  ReactionDelay _reaction;
  std::string _lastAction;
  bool _inVisit = false;
  bool _triedVideo = false;
  int _visits = 0;
};

}  // namespace bot
