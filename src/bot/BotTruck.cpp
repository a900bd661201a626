/*
 * Plays the truck view one frame at a time. Step marks where a visit begins and ends, gives a
 * covering video the first say, and otherwise lets Choose pick one target from what the screen
 * shows now. Purchases are not remembered: cards and money are read afresh each frame. Step has to
 * be called after the view has gone too, since that call is what ends the visit.
 */
#include "bot/BotTruck.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace bot {
namespace {

namespace roles = platform::ui::roles;
using platform::ui::RoleElement;

// Touching edges count as inside.
bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

// The first whole number the element shows ("250" on a price tag).
std::optional<int> AmountOn(const RoleElement* element) {
  if (!element) return std::nullopt;
  for (const std::string& text : element->texts)
    if (auto amount = ParseAmount(text)) return amount;
  return std::nullopt;
}

}  // namespace

bool BotTruck::TapWhenReady(const std::string& action, platform::Vec2 screenPoint, float deltaTime) {
  // The action text is the timer's key, so a target whose text changes starts its wait again. With
  // 0.6 s to wait and frames of 0.25 s, the tap goes out on the third frame in a row.
  if (!_reaction.Over(action, _style.reactionTime, deltaTime)) return false;
  platform::Input::ScriptTap(screenPoint);
  Say("BotTruck", fmt::format("truck: tapped {}", action));
  _lastAction = action;
  return true;
}

bool BotTruck::TapWhenReady(const std::string& action, const RoleElement* button, float deltaTime) {
  // Without a button the timer is not touched, so a wait already begun is kept.
  return button && TapWhenReady(action, button->rect.center(), deltaTime);
}

bool BotTruck::WatchVideo(const Screen& screen, float deltaTime) {
  const VideoView video = VideoView::Read(screen);
  if (!video.covering) return false;
  // Watched to the end ("Reward granted"), then closed.
  if (video.finish) TapWhenReady(video.finishAction, *video.finish, deltaTime);
  return true;
}

bool BotTruck::Step(const Screen& screen, float deltaTime) {
  if (!screen.Shows(roles::kTruck)) {
    _inVisit = false;
    // A half-finished wait must not carry over and shorten the first one of the next visit.
    _reaction.Clear();
    return false;
  }
  if (!_inVisit) {
    _inVisit = true;
    _triedVideo = false;
    ++_visits;
    Say("BotTruck", fmt::format("truck: visit {}", _visits));
  }
  if (WatchVideo(screen, deltaTime)) return true;
  Choose(screen, deltaTime);
  return true;
}

void BotTruck::Choose(const Screen& screen, float deltaTime) {
  // The unlocked panel: claim once its button takes taps.
  if (const RoleElement* panel = screen.Find(roles::kUnlocked)) {
    for (const RoleElement* claim : screen.All(roles::kClaim))
      if (claim->interactable && Inside(claim->rect, panel->rect)) {
        TapWhenReady("claim", claim, deltaTime);
        break;
      }
    // Leaves even when no claim takes taps yet, so the cards are not tapped while the panel shows.
    return;
  }

  // An unreadable counter counts as no money.
  const int money = AmountOn(screen.Find(roles::kMoney, roles::kWallet)).value_or(0);
  std::vector<const RoleElement*> cards = screen.All(roles::kBuy);
  for (const RoleElement* card : screen.All(roles::kWatch)) cards.push_back(card);
  // Left to right, as a player looks along the platform.
  std::sort(cards.begin(), cards.end(), [](const RoleElement* a, const RoleElement* b) { return a->rect.x < b->rect.x; });
  // The leftmost card that can be had wins. With 300 to spend and prices 400 and 250, the first is
  // passed over and the second bought; a video card further left would come before it.
  for (const RoleElement* card : cards) {
    if (!card->interactable) continue;
    const std::string food = card->label.empty() ? "?" : card->label;
    if (card->role == roles::kBuy) {
      const std::optional<int> price = AmountOn(card);
      if (price && *price <= money) {
        TapWhenReady(fmt::format("buy {} for {}", food, *price), card, deltaTime);
        return;
      }
    } else if (_style.watchVideos && !_triedVideo) {
      // Set only once the tap is made: set while still waiting, it would make the next frame pass
      // the card over.
      if (TapWhenReady("watch for " + food, card, deltaTime)) _triedVideo = true;
      return;
    }
  }
  // Nothing more to be had: no thanks, once it shows.
  TapWhenReady("no thanks", screen.FindTappable(roles::kNoThanks), deltaTime);
}

}  // namespace bot
