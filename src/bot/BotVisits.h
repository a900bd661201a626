#pragma once
// The screens the player bot also visits once per level, before it starts the level:
// `--bot-visit settings,map` (either word alone, too). In the settings it flips every switch and
// closes them; on the map it swipes both ways and closes it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/BotScreen.h"

namespace platform {
class LaunchParser;
}

namespace bot {

struct BotVisits {
  bool settings = false;
  bool map = false;
  bool any() const { return settings || map; }
  bool operator==(const BotVisits&) const = default;
};

// "settings", "map", "settings,map", "map,settings"; nullopt for anything else (an empty word, an
// unknown one, or one named twice).
std::optional<BotVisits> ParseBotVisits(std::string_view text);
std::string BotVisitsName(const BotVisits& visits);
// Adds --bot-visit; the visits land in `visits`, which must outlive the parser's parses.
void RegisterBotVisitFlag(platform::LaunchParser& parser, BotVisits& visits);

// Plays the visits of one level while its glass waits for the tap, by synthetic input only: opens
// the settings, flips every switch over and back, closes them; opens the map, swipes it one way and
// the other, closes it.
//
//   if (visitor.Step(screen, deltaTime)) return;  // a visit is under way: nothing else now
class BotVisitor {
 public:
  BotVisitor() = default;
  BotVisitor(BotVisits visits, float reactionTime);

  // Once per frame with the frame's look. True while this level's visits go on (the bot leaves
  // everything else alone meanwhile).
  bool Step(const Screen& screen, float deltaTime);
  // The level has been started: the next one is visited afresh, once the glass has gone.
  void LevelStarted();
  // Told whenever the glass is seen away (the level under way).
  void GlassGone();

  // This level still has visits to play.
  bool pending() const { return _next < _steps.size(); }
  int stepsDone() const { return _stepsDone; }

 private:
  enum class Kind { OpenSettings, Flip, CloseSettings, OpenMap, Swipe, CloseMap };
  struct Step_ {
    Kind kind;
    int index = 0;  // the switch, or the swipe's direction (+1: to the next card)
  };
  bool Perform(const Screen& screen, const Step_& step);
  bool Settled(const Screen& screen, const Step_& step) const;
  void GiveUp(const char* why);

  BotVisits _visits;
  float _reactionTime = 0.6f;
  std::vector<Step_> _steps;
  size_t _next = 0;
  bool _started = false;
  bool _rearm = false;
  bool _waitingToSettle = false;
  float _settleTime = 0;
  ReactionDelay _reaction;
  int _stepsDone = 0;
};

}  // namespace bot
