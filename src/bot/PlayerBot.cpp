/*
 * Turns the launch flags into a configured bot and drives it frame by frame. Start gives the popup
 * and truck players their reaction time and video choice and, unless the style is idle, gives the
 * visitor its visits. Update keeps one shared look at the screen and offers it to the visits, the
 * truck and the popups in turn; the first to claim the frame ends it. Otherwise, once scripted
 * input and the cooldown are over, Act makes at most one move in the level.
 */
#include "bot/PlayerBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bot/BotScreen.h"
#include "platform/app/LaunchOptions.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"

namespace bot {

using namespace platform;

std::optional<BotStyle> ParseBotStyle(std::string_view name) {
  if (name == "careful") return BotStyle::Careful;
  if (name == "sloppy") return BotStyle::Sloppy;
  if (name == "idle") return BotStyle::Idle;
  return std::nullopt;
}

const char* BotStyleName(BotStyle style) {
  switch (style) {
    case BotStyle::Careful: return "careful";
    case BotStyle::Sloppy: return "sloppy";
    case BotStyle::Idle: return "idle";
  }
  return "?";
}

void RegisterBotFlag(platform::LaunchParser& parser, std::optional<BotStyle>& style) {
  parser.Add({"--bot", "careful|sloppy|idle", "the player bot plays the level screen by synthetic input",
              [&style](const std::string& value) {
                // A value that does not parse also clears any style set before; the returned text
                // is then the complaint, and it is empty for an accepted value.
                style = ParseBotStyle(value);
                return style ? std::string() : std::string("--bot takes careful, sloppy or idle");
              }});
}

void RegisterBotSkillFlag(platform::LaunchParser& parser, std::optional<float>& skill) {
  parser.Add({"--bot-skill", "S", "the careful bot's skill from 0 to 1: wrong foods, hesitation, slow drags (1: none)",
              [&skill](const std::string& value) {
                char* end = nullptr;
                const float s = std::strtof(value.c_str(), &end);
                // strtof stops at the first character it cannot use, so `end` short of the text's
                // end refuses "0.5x". An empty text needs its own test, as `end` then already
                // equals the end. The negated range also refuses "nan", which strtof accepts.
                if (value.empty() || end != value.c_str() + value.size() || !(s >= 0 && s <= 1))
                  return std::string("--bot-skill takes a number from 0 to 1");
                skill = s;
                return std::string();
              }});
}

void RegisterBotVideosFlag(platform::LaunchParser& parser, bool& watchesVideos) {
  parser.Add({"--bot-videos", "watch|never", "whether the bot watches the rewarded videos it is offered (default watch)",
              [&watchesVideos](const std::string& value) {
                if (value != "watch" && value != "never") return std::string("--bot-videos takes watch or never");
                watchesVideos = value == "watch";
                return std::string();
              }});
}

BotSkill BotSkill::For(float skill) {
  // Skill 0.5 gives clumsy 0.5: wrongFoodShare 0.25, a pause of 0.25 + 0.75 = 1 s, 9 + 20 = 29
  // drag frames and a reaction of 0.6 + 0.7 = 1.3 s. Skill 1 gives the same values as a default
  // BotSkill.
  const float clumsy = 1.0f - std::clamp(skill, 0.0f, 1.0f);
  BotSkill s;
  s.wrongFoodShare = 0.5f * clumsy;
  s.pause = PlayerBot::kPause + 1.5f * clumsy;
  s.dragFrames = PlayerBot::kDragFrames + static_cast<int>(std::lround(40.0f * clumsy));
  s.reactionTime = 0.6f + 1.4f * clumsy;
  return s;
}

PlayerBot* PlayerBot::Start(BotStyle style, std::optional<float> skill, BotVisits visits, bool watchesVideos) {
  GameObject* go = GameObject::Create("Player Bot");
  DontDestroyOnLoad(go);
  auto* bot = go->AddComponent<PlayerBot>();
  bot->_style = style;
  bot->_skill = style == BotStyle::Careful && skill ? BotSkill::For(*skill) : BotSkill{};
  // The sloppy player also dawdles over the level-end choices.
  const float reaction = style == BotStyle::Sloppy ? 1.2f : bot->_skill.reactionTime;
  const bool videos = watchesVideos && style != BotStyle::Sloppy;
  bot->_popups = BotPopups(BotPopups::Style{.reactionTime = reaction, .skipDoubling = !videos});
  bot->_truck = BotTruck(BotTruck::Style{.reactionTime = reaction, .watchVideos = videos});
  if (style != BotStyle::Idle) bot->_visitor = BotVisitor(visits, reaction);
  const std::string visiting = visits.any() && style != BotStyle::Idle ? ", visiting " + BotVisitsName(visits) : "";
  if (style == BotStyle::Careful && skill) {
    Say("PlayerBot", fmt::format("playing careful with skill {:g}{}{}", *skill, visiting, videos ? "" : ", no videos"));
  } else {
    Say("PlayerBot", fmt::format("playing {}{}{}", BotStyleName(style), visiting,
                                 videos || style == BotStyle::Sloppy ? "" : ", no videos"));
  }
  return bot;
}

void PlayerBot::Update() {
  const float dt = Time::unscaledDeltaTime();
  // The idle player starts the level and then leaves everything alone, popups and truck included.
  // The truck view covers the success popup it came after, so it goes first.
  // A look at the screen shared by every step; the eyes look again every kLookInterval, and at once
  // after the bot's own input has ended (what it did shows then).
  _lookAge += dt;
  // _lookAge starts at the interval, so the first frame looks at once. The second test catches the
  // frame where scripted input has just ended, so _wasScripting must be updated after it.
  if (_lookAge >= kLookInterval || (_wasScripting && !Input::scriptRunning())) {
    _screen.LookAgain();
    _lookAge = 0;
  }
  _wasScripting = Input::scriptRunning();
  const Screen& screen = _screen;
  if (_style != BotStyle::Idle) {
    // Runs ahead of the early returns, so the popup player gets the look even in frames the visits
    // or the truck take.
    _popups.Notice(screen, dt);
    // A visit to the settings or the map holds its popup open against the popup steps.
    if (_visitor.Step(screen, dt)) return;
    if (_truck.Step(screen, dt) || _popups.Step(screen, dt)) return;
  }
  if (Input::scriptRunning()) return;
  // The cooldown stands still while scripted input runs or a step above claims the frame, so the
  // pause after a drag counts from the drag's end.
  if (_cooldown > 0) {
    _cooldown -= dt;
    return;
  }
  _cooldown = Act(screen) ? _skill.pause : kLookInterval;
}

bool PlayerBot::Act(const Screen& look) {
  const LevelView screen = LevelView::Read(look);
  if (screen.glassWaiting) {
    Input::ScriptTap(screen.glassCentre);
    _visitor.LevelStarted();
    ++_glassTaps;
    Say("PlayerBot", "tapping the glass");
    // Taps 3, 6 and 9 leave their level alone; the flag is set anew at each tap, so the level
    // after is played again.
    _neglectingLevel = _style == BotStyle::Sloppy && _glassTaps % kNeglectedLevelEvery == 0;
    if (_neglectingLevel) Say("PlayerBot", "leaving this level alone");
    return true;
  }
  _visitor.GlassGone();
  // The drags below dereference the bag's centre, so nothing past here may run without it.
  if (_style == BotStyle::Idle || !screen.bubbleShown || !screen.bagCentre) return false;
  if (screen.tutorialHolding) {
    if (!_waitedForTutorial) Say("PlayerBot", "waiting for the tutorial's hand");
    _waitedForTutorial = true;
    return false;
  }
  // Act runs many times per order, so the count moves only when the order differs from the last
  // one; the decision to neglect it holds until the next change.
  if (screen.order != _lastOrder) {
    _lastOrder = screen.order;
    ++_ordersSeen;
    _neglectingOrder = _style == BotStyle::Sloppy && _ordersSeen % kNeglectedOrderEvery == 0;
    if (_neglectingOrder) Say("PlayerBot", "letting this order run out");
  }
  if (_neglectingOrder || _neglectingLevel) return false;

  auto wants = [&](const SlotView& slot) {
    return std::any_of(screen.wanted.begin(), screen.wanted.end(),
                       [&](const WantedFood& w) { return w.picture == slot.picture; });
  };
  const float wrongShare = _style == BotStyle::Sloppy ? kWrongFoodShare : _skill.wrongFoodShare;
  // A share of 0 draws no random number. When the draw calls for a wrong food but every slot shows
  // a wanted one, play falls through to a right delivery.
  if (wrongShare > 0 && random::Value01() < wrongShare) {
    for (const SlotView& slot : screen.slots)
      if (!wants(slot)) {
        ++_wrongDrags;
        DragTo(slot.centre, *screen.bagCentre);
        return true;
      }
  }
  for (const WantedFood& wanted : screen.wanted)
    for (const SlotView& slot : screen.slots)
      if (slot.picture == wanted.picture) {
        DragTo(slot.centre, *screen.bagCentre);
        return true;
      }
  return false;
}

void PlayerBot::DragTo(Vec2 from, Vec2 to) {
  Input::ScriptDrag(from, to, _skill.dragFrames);
  ++_drags;
  Say("PlayerBot", fmt::format("frame {}: dragging from ({:.0f}, {:.0f}) to the bag", Time::frameCount(), from.x, from.y));
}

}  // namespace bot
