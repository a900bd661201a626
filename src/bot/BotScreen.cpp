#include "bot/BotScreen.h"

#include <charconv>

#include "platform/log/Log.h"

namespace bot {

namespace roles = platform::ui::roles;
using platform::ui::RoleElement;

Screen Screen::Look() { return Screen(platform::ui::QueryRoles()); }

bool Screen::IsA(std::string_view role, std::string_view wanted) {
  return role == wanted || (role.size() > wanted.size() && role.substr(0, wanted.size()) == wanted &&
                            role[wanted.size()] == ':');
}

const RoleElement* Screen::Find(std::string_view role, std::string_view label) const {
  for (const RoleElement& e : _elements)
    if (IsA(e.role, role) && (label.empty() || e.label == label)) return &e;
  return nullptr;
}

const RoleElement* Screen::FindTappable(std::string_view role) const {
  for (const RoleElement& e : _elements)
    if (IsA(e.role, role) && e.interactable) return &e;
  return nullptr;
}

std::vector<const RoleElement*> Screen::All(std::string_view role) const {
  std::vector<const RoleElement*> found;
  for (const RoleElement& e : _elements)
    if (IsA(e.role, role)) found.push_back(&e);
  return found;
}

LevelView LevelView::Read(const Screen& screen) {
  LevelView view;
  // Fully faded in: a player taps the glass once it stands still.
  if (const RoleElement* glass = screen.FindTappable(roles::kGlass); glass && glass->alpha >= 0.99f) {
    view.glassWaiting = true;
    view.glassCentre = glass->rect.center();
  }
  for (const RoleElement* cell : screen.All(roles::kOrderCell)) {
    // A cell without a picture counts for nothing: if no cell has one, the bubble is not shown and
    // the order stays empty.
    if (cell->pictures.empty()) continue;
    view.bubbleShown = true;
    // Served cells that still show their picture stay in the key, so "a;b;" holds while only b is
    // still wanted.
    view.order += cell->pictures.front() + ";";
    for (const std::string& text : cell->texts)
      if (const int count = ParseCount(text); count > 0) {
        // One entry per cell: the first text that reads as a positive count wins.
        view.wanted.push_back({cell->pictures.front(), count});
        break;
      }
  }
  for (const RoleElement* slot : screen.All(roles::kSlot))
    if (slot->interactable && !slot->pictures.empty()) view.slots.push_back({slot->pictures.front(), slot->rect.center()});
  if (const RoleElement* bag = screen.Find(roles::kBag)) view.bagCentre = bag->rect.center();
  view.tutorialHolding = screen.Shows(roles::kTutorialHold);
  return view;
}

VideoView VideoView::Read(const Screen& screen) {
  VideoView view;
  const RoleElement* close = screen.FindTappable(roles::kAdClose);
  const RoleElement* complete = screen.FindTappable(roles::kAdComplete);
  view.covering = close || complete || screen.Shows(roles::kAdSkip);
  if (close) {
    view.finish = close->rect.center();
    view.finishAction = "close the video";
  } else if (complete) {
    view.finish = complete->rect.center();
    view.finishAction = "complete the video";
  }
  return view;
}

int ParseCount(const std::string& text) {
  if (text.size() < 2 || text[0] != 'x') return 0;
  int value = 0;
  auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value);
  // The number must reach the end of the text: "x3" gives 3, while "x3/5" stops at the slash and
  // gives 0, as does a number too big for int.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::optional<int> ParseAmount(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "1,250" stops at the comma and is refused rather than read as 1.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void Say(std::string_view who, std::string_view message) {
  std::string line = "[bot+";
  line += who;
  line += "] => ";
  line += message;
  platform::log::Info(line);
}

}  // namespace bot
