#pragma once
// The player bot: plays the level screen by synthetic pointer input only, for tests, benchmarks and
// demos. It taps the glass, drags foods from their slots onto the bag, taps the popups' buttons and
// plays the food truck's offers, reading the current order off the bubble as a player does. It sees
// the screen only through the UI role query (one look a frame) and knows nothing of the game's code.
// - careful delivers every wanted food it has unlocked;
// - sloppy also drops wrong foods now and then, lets every third order run out of time and leaves
//   every third level it starts alone altogether (so it loses that one);
// - idle taps the glass to start each level and then never moves.
// A skill from 0 to 1 (--bot-skill) makes the careful player human-like: the lower it is, the more
// often it drags a wrong food, the longer it hesitates after each action and before each choice, and
// the more slowly it drags; 1 is the careful player exactly.
#include <optional>
#include <string>
#include <string_view>

#include "bot/BotPopups.h"
#include "bot/BotTruck.h"
#include "bot/BotVisits.h"
#include "platform/core/Engine.h"

namespace platform {
class LaunchParser;
}

namespace bot {

enum class BotStyle { Careful, Sloppy, Idle };

std::optional<BotStyle> ParseBotStyle(std::string_view name);
const char* BotStyleName(BotStyle style);
// Adds --bot careful|sloppy|idle, a development aid like --start-scene; the style lands in `style`,
// which must outlive the parser's parses.
void RegisterBotFlag(platform::LaunchParser& parser, std::optional<BotStyle>& style);
// Adds --bot-skill S (0 to 1); the skill lands in `skill`.
void RegisterBotSkillFlag(platform::LaunchParser& parser, std::optional<float>& skill);
// Adds --bot-videos watch|never: a player who never watches a video (default watch).
void RegisterBotVideosFlag(platform::LaunchParser& parser, bool& watchesVideos);

// What a skill sets, from the careful player's values (skill 1) to the clumsiest (skill 0).
struct BotSkill {
  float wrongFoodShare = 0;  // drags that take a wrong food
  float pause = 0.25f;       // after each action
  int dragFrames = 9;        // frames of finger movement in one drag
  float reactionTime = 0.6f; // before each popup or truck choice
  static BotSkill For(float skill);
};

class PlayerBot : public platform::Component {
 public:
  // Frames of finger movement in one drag, and the pause after each action.
  static constexpr int kDragFrames = 9;
  static constexpr float kPause = 0.25f;
  // With nothing to do it looks again a little later, as a player's eyes do.
  static constexpr float kLookInterval = 0.1f;
  // Sloppy play: the share of drags that take a wrong food, and every how many orders one is left.
  static constexpr float kWrongFoodShare = 0.3f;
  static constexpr int kNeglectedOrderEvery = 3;
  static constexpr int kNeglectedLevelEvery = 3;

  // Made once per run; it lives across scene loads. The idle player visits nothing.
  // `watchesVideos`: whether the player takes the video offers (the doubled reward, the truck's
  // video food) at all; the sloppy player never does whatever it is told.
  static PlayerBot* Start(BotStyle style, std::optional<float> skill = std::nullopt, BotVisits visits = {},
                          bool watchesVideos = true);

  BotStyle style() const { return _style; }
  int glassTaps() const { return _glassTaps; }
  int drags() const { return _drags; }
  int wrongDrags() const { return _wrongDrags; }

  void Update() override;

 private:
  bool Act(const Screen& screen);
  void DragTo(platform::Vec2 from, platform::Vec2 to);

  BotStyle _style = BotStyle::Careful;
  BotSkill _skill;
  BotPopups _popups;
  // The last look at the screen, and how long ago it was taken.
  Screen _screen;
  float _lookAge = kLookInterval;
  bool _wasScripting = false;
  BotTruck _truck;
  BotVisitor _visitor;
  float _cooldown = 0;
  std::string _lastOrder;
  int _ordersSeen = 0;
  bool _neglectingOrder = false;
  bool _neglectingLevel = false;
  int _glassTaps = 0;
  int _drags = 0;
  int _wrongDrags = 0;
  bool _waitedForTutorial = false;
};

}  // namespace bot
