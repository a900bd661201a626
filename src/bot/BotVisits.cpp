/*
 * Reads the --bot-visit list and plays the chosen visits as a queue of scripted taps and drags.
 * The constructor lays out the queue, LevelStarted parks the cursor past its end, and the first
 * GlassGone after that rewinds it. Step then performs one entry at a time: reaction wait, input,
 * and a wait until Settled agrees. An entry that finds nothing to tap or takes too long drops the
 * rest of the visit for that level.
 */
#include "bot/BotVisits.h"

#include <fmt/format.h>

#include "platform/app/LaunchOptions.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"

namespace bot {

// Takes the words in either order, each at most once. Empty text, an unknown word, a repeat such
// as "map,map" and a trailing comma all give nullopt.
std::optional<BotVisits> ParseBotVisits(std::string_view text) {
  BotVisits visits;
  while (true) {
    const size_t comma = text.find(',');
    // With no comma left, substr takes all the rest, so the last word needs no case of its own.
    const std::string_view word = text.substr(0, comma);
    bool* flag = word == "settings" ? &visits.settings : word == "map" ? &visits.map : nullptr;
    if (!flag || *flag) return std::nullopt;
    *flag = true;
    if (comma == std::string_view::npos) return visits;
    text.remove_prefix(comma + 1);
  }
}

// The order is fixed, so a parsed "map,settings" is named "settings,map".
std::string BotVisitsName(const BotVisits& visits) {
  if (visits.settings && visits.map) return "settings,map";
  if (visits.settings) return "settings";
  if (visits.map) return "map";
  return "";
}

void RegisterBotVisitFlag(platform::LaunchParser& parser, BotVisits& visits) {
  parser.Add({"--bot-visit", "settings,map", "the player bot also opens these screens once per level, by input",
              [&visits](const std::string& value) {
                auto parsed = ParseBotVisits(value);
                if (!parsed) return std::string("--bot-visit takes settings, map or settings,map");
                visits = *parsed;
                return std::string();
              }});
}

namespace {

namespace roles = platform::ui::roles;
using platform::Vec2;
using platform::ui::RoleElement;

// Indexed by the Flip steps' index, 0 to 3; the constructor's loop has to match the length.
constexpr const char* kSwitchNames[] = {"music", "sound", "vibration", "notification"};
// A switch's animation is 0.3 s; a snap 0.15 s after the finger lifts.
constexpr float kSwitchSettle = 0.45f;
constexpr float kSwipeSettle = 0.5f;
constexpr int kSwipeFrames = 14;
constexpr float kSwipeShare = 0.3f;
// What a player would wait at most for a popup to open or close.
constexpr float kPatience = 4;

// The popup on the screen when it is the one named and has settled.
bool PopupSettled(const Screen& screen, const char* popup) {
  const RoleElement* panel = screen.Find(roles::kPopup, popup);
  return panel && panel->interactable;
}

const RoleElement* Switch(const Screen& screen, const char* name) {
  // Goes through all the switches because FindTappable would stop at the first one, whatever its
  // label.
  for (const RoleElement* e : screen.All(roles::kSwitch))
    if (e->label == name && e->interactable) return e;
  return nullptr;
}

}  // namespace

BotVisitor::BotVisitor(BotVisits visits, float reactionTime) : _visits(visits), _reactionTime(reactionTime) {
  if (visits.settings) {
    _steps.push_back({Kind::OpenSettings});
    // Each switch is flipped twice in a row, so the second flip puts back what the first changed.
    // Settings make 10 steps and the map 4, with settings first when both are asked for.
    for (int i = 0; i < 4; ++i) {
      _steps.push_back({Kind::Flip, i});
      _steps.push_back({Kind::Flip, i});
    }
    _steps.push_back({Kind::CloseSettings});
  }
  if (visits.map) {
    _steps.push_back({Kind::OpenMap});
    _steps.push_back({Kind::Swipe, 1});
    _steps.push_back({Kind::Swipe, -1});
    _steps.push_back({Kind::CloseMap});
  }
}

void BotVisitor::LevelStarted() {
  // Past the end means idle: a visit left over from the level before is dropped here.
  _next = _steps.size();
  _rearm = !_steps.empty();
}

void BotVisitor::GlassGone() {
  // Only the first call after LevelStarted gets through, which keeps it to one visit per level.
  if (!_rearm) return;
  _rearm = false;
  _next = 0;
  _started = false;
  _waitingToSettle = false;
  _reaction.Clear();
}

void BotVisitor::GiveUp(const char* why) {
  Say("BotVisitor", fmt::format("visit given up: {}", why));
  // _rearm is left alone, so the next level can still have its visit.
  _next = _steps.size();
  _waitingToSettle = false;
}

bool BotVisitor::Step(const Screen& screen, float deltaTime) {
  if (_next >= _steps.size()) return false;
  // A visit starts only on a level waiting for its tap with nothing else on the screen.
  if (!_started) {
    // Tested only until the visit starts, because the popups it opens itself would fail this test.
    // There is no time limit here: the visit stays pending until the screen is right.
    if (!screen.FindTappable(roles::kGlass) || screen.Shows(roles::kPopup) || screen.Shows(roles::kDimmer)) return false;
    _started = true;
    Say("BotVisitor", fmt::format("visiting {}", BotVisitsName(_visits)));
  }
  // While a scripted tap or drag is still playing, neither the reaction wait nor the settle time
  // advances.
  if (platform::Input::scriptRunning()) return true;
  const Step_& step = _steps[_next];
  if (_waitingToSettle) {
    _settleTime += deltaTime;
    // Asked before the patience test, so a step that settles on the very frame its time runs out
    // still counts as done.
    if (Settled(screen, step)) {
      _waitingToSettle = false;
      ++_next;
      ++_stepsDone;
    } else if (_settleTime > kPatience) {
      GiveUp("the screen did not answer");
    }
    return true;
  }
  // One key serves all steps, since the timer clears itself when a wait is over and the next step
  // starts from zero.
  if (!_reaction.Over("visit", _reactionTime, deltaTime)) return true;
  // There is no second try: a target missing at this moment ends the visit.
  if (!Perform(screen, step)) {
    GiveUp("nothing to tap");
    return true;
  }
  _waitingToSettle = true;
  _settleTime = 0;
  return true;
}

bool BotVisitor::Perform(const Screen& screen, const Step_& step) {
  auto tap = [](const RoleElement* e, const std::string& what) {
    if (!e) return false;
    platform::Input::ScriptTap(e->rect.center());
    Say("BotVisitor", what);
    return true;
  };
  switch (step.kind) {
    case Kind::OpenSettings: return tap(screen.FindTappable(roles::kSettings), "opening the settings");
    case Kind::OpenMap: return tap(screen.FindTappable(roles::kMap), "opening the map");
    case Kind::Flip:
      if (!PopupSettled(screen, "Settings")) return false;
      return tap(Switch(screen, kSwitchNames[step.index]), fmt::format("flipping the {} switch", kSwitchNames[step.index]));
    case Kind::Swipe: {
      const RoleElement* cards = screen.Find(roles::kCarousel);
      if (!PopupSettled(screen, "Episodes") || !cards) return false;
      // A finger drawn across a third of the screen, from the side it moves away from.
      const float reach = kSwipeShare * static_cast<float>(platform::device::Screen().width);
      const Vec2 centre = cards->rect.center();
      // On a screen 1000 wide the reach is 300. With the cards centred at 500, index 1 drags from
      // 650 to 350 and index -1 from 350 to 650.
      const Vec2 from{centre.x + static_cast<float>(step.index) * reach / 2, centre.y};
      const Vec2 to{centre.x - static_cast<float>(step.index) * reach / 2, centre.y};
      platform::Input::ScriptDrag(from, to, kSwipeFrames);
      Say("BotVisitor", step.index > 0 ? "swiping the map to the next card" : "swiping the map back");
      return true;
    }
    case Kind::CloseSettings:
    case Kind::CloseMap:
      return tap(screen.FindTappable(roles::kClose),
                 step.kind == Kind::CloseSettings ? "closing the settings" : "closing the map");
  }
  return false;
}

bool BotVisitor::Settled(const Screen& screen, const Step_& step) const {
  switch (step.kind) {
    case Kind::OpenSettings: return PopupSettled(screen, "Settings");
    case Kind::OpenMap: return PopupSettled(screen, "Episodes");
    // Flips and swipes are not checked on the screen; they count as settled once their time has
    // passed.
    case Kind::Flip: return _settleTime >= kSwitchSettle;
    case Kind::Swipe: return _settleTime >= kSwipeSettle;
    case Kind::CloseSettings:
    // Waits until no popup at all shows, not just the one that was closed, so the next open step
    // starts from a clear screen.
    case Kind::CloseMap: return !screen.Shows(roles::kPopup);
  }
  return true;
}

}  // namespace bot
