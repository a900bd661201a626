#include "bot/BotVisits.h"

#include <fmt/format.h>

#include "frame/LogManager.h"
#include "level/layout/TopBar.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "popups/ButtonBase.h"
#include "popups/EpisodesPopupController.h"
#include "popups/PopupManager.h"
#include "popups/SettingsPopupController.h"
#include "popups/ToggleButton.h"

namespace bot {

std::optional<BotVisits> ParseBotVisits(std::string_view text) {
  BotVisits visits;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view word = text.substr(0, comma);
    bool* flag = word == "settings" ? &visits.settings : word == "map" ? &visits.map : nullptr;
    if (!flag || *flag) return std::nullopt;
    *flag = true;
    if (comma == std::string_view::npos) return visits;
    text.remove_prefix(comma + 1);
  }
}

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

using platform::Vec2;

constexpr const char* kSwitchNames[] = {"music", "sound", "vibration", "notification"};
// A switch's animation is 0.3 s; a snap 0.15 s after the finger lifts.
constexpr float kSwitchSettle = 0.45f;
constexpr float kSwipeSettle = 0.5f;
constexpr int kSwipeFrames = 14;
constexpr float kSwipeShare = 0.3f;
// What a player would wait at most for a popup to open or close.
constexpr float kPatience = 4;

PopupBase* Showing() {
  auto* manager = platform::FindObjectOfType<PopupManager>();
  return manager ? manager->currentPopup() : nullptr;
}

template <class Panel>
Panel* ShownPanel() {
  auto* panel = dynamic_cast<Panel*>(Showing());
  return panel && panel->isVisible() ? panel : nullptr;
}

bool PointOf(const platform::Component* component, Vec2& point) {
  if (!component) return false;
  auto* rect = platform::ui::RectTransform::Of(const_cast<platform::Component*>(component));
  if (!rect || !rect->gameObject()->activeInHierarchy()) return false;
  return ScreenPointOf(rect, point);
}

}  // namespace

BotVisitor::BotVisitor(BotVisits visits, float reactionTime) : _visits(visits), _reactionTime(reactionTime) {
  if (visits.settings) {
    _steps.push_back({Kind::OpenSettings});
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
  _next = _steps.size();
  _rearm = !_steps.empty();
}

void BotVisitor::GlassGone() {
  if (!_rearm) return;
  _rearm = false;
  _next = 0;
  _started = false;
  _waitingToSettle = false;
  _reaction.Clear();
}

void BotVisitor::GiveUp(const char* why) {
  LogManager::LogWarning(this, fmt::format("visit given up: {}", why));
  _next = _steps.size();
  _waitingToSettle = false;
}

bool BotVisitor::Step(float deltaTime, bool glassWaiting) {
  if (_next >= _steps.size()) return false;
  // A visit starts only on a level waiting for its tap with nothing else on the screen.
  if (!_started) {
    if (!glassWaiting || Showing()) return false;
    _started = true;
    LogManager::Log(this, fmt::format("visiting {}", BotVisitsName(_visits)));
  }
  if (platform::Input::scriptRunning()) return true;
  const Step_& step = _steps[_next];
  if (_waitingToSettle) {
    _settleTime += deltaTime;
    if (Settled(step)) {
      _waitingToSettle = false;
      ++_next;
      ++_stepsDone;
    } else if (_settleTime > kPatience) {
      GiveUp("the screen did not answer");
    }
    return true;
  }
  if (!_reaction.Over("visit", _reactionTime, deltaTime)) return true;
  if (!Perform(step)) {
    GiveUp("nothing to tap");
    return true;
  }
  _waitingToSettle = true;
  _settleTime = 0;
  return true;
}

bool BotVisitor::Perform(const Step_& step) {
  Vec2 point;
  auto* topBar = platform::FindObjectOfType<TopBar>();
  switch (step.kind) {
    case Kind::OpenSettings:
    case Kind::OpenMap: {
      const bool settings = step.kind == Kind::OpenSettings;
      ButtonBase* button = topBar ? (settings ? topBar->_settingsButton.get() : topBar->_mapButton.get()) : nullptr;
      if (!ScreenPointOf(button, point)) return false;
      platform::Input::ScriptTap(point);
      LogManager::Log(this, settings ? "opening the settings" : "opening the map");
      return true;
    }
    case Kind::Flip: {
      auto* settings = ShownPanel<SettingsPopupController>();
      ToggleButton* toggles[] = {settings ? settings->musicToggle() : nullptr, settings ? settings->soundToggle() : nullptr,
                                 settings ? settings->vibrationToggle() : nullptr,
                                 settings ? settings->notifToggle() : nullptr};
      ToggleButton* toggle = toggles[step.index];
      if (!PointOf(toggle, point)) return false;
      platform::Input::ScriptTap(point);
      LogManager::Log(this, fmt::format("flipping the {} switch {}", kSwitchNames[step.index], toggle->state() ? "off" : "on"));
      return true;
    }
    case Kind::Swipe: {
      auto* map = ShownPanel<EpisodesPopupController>();
      if (!map || !PointOf(map->scrollRect(), point)) return false;
      // A finger drawn across a third of the screen, from the side it moves away from.
      const float reach = kSwipeShare * static_cast<float>(platform::device::Screen().width);
      const Vec2 from{point.x + step.index * reach / 2, point.y}, to{point.x - step.index * reach / 2, point.y};
      platform::Input::ScriptDrag(from, to, kSwipeFrames);
      LogManager::Log(this, step.index > 0 ? "swiping the map to the next card" : "swiping the map back");
      return true;
    }
    case Kind::CloseSettings:
    case Kind::CloseMap: {
      PopupBase* panel = Showing();
      if (!panel || !panel->isVisible() || !ScreenPointOf(panel->closeButton(), point)) return false;
      platform::Input::ScriptTap(point);
      LogManager::Log(this, step.kind == Kind::CloseSettings ? "closing the settings" : "closing the map");
      return true;
    }
  }
  return false;
}

bool BotVisitor::Settled(const Step_& step) const {
  switch (step.kind) {
    case Kind::OpenSettings: return ShownPanel<SettingsPopupController>() != nullptr;
    case Kind::OpenMap: return ShownPanel<EpisodesPopupController>() != nullptr;
    case Kind::Flip: return _settleTime >= kSwitchSettle;
    case Kind::Swipe: return _settleTime >= kSwipeSettle;
    case Kind::CloseSettings:
    case Kind::CloseMap: return Showing() == nullptr;
  }
  return true;
}

}  // namespace bot
