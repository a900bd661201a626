/*
 * Turns logged game events into per-level rows and a funnel. ReadAnalytics parses the files line
 * by line, drops lines that are no event and events of another configuration version, and hands
 * the rest to the Player kept for that user. A Player is a small state machine: a start opens a
 * row, an end fills it, and later truck and video events add to it until the next start closes it.
 * One player's events must therefore come in the order they happened. Once the input is used up,
 * each player is closed and its starts are folded into the funnel.
 */
#include "simulator/Analytics.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "data/ConfigCheck.h"

namespace simulator {

namespace {

using EventJson = nlohmann::json;

struct Episode {
  int no = 0, levelsBefore = 0;
};

// Episode id -> its number and the levels of the episodes played before it (by ascending no).
std::map<std::string, Episode> EpisodesOf(const Config::ConfigData& record) {
  std::vector<const Config::EpisodeConfig*> order;
  for (const auto& e : record.episodeConfigs) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->no() < b->no(); });
  std::map<std::string, Episode> out;
  int before = 0;
  for (const auto* e : order) {
    // With episodes of 10 and 15 levels in play order, the second gets levelsBefore 10, so level
    // index 12 becomes its level 2.
    out.emplace(e->id(), Episode{e->no(), before});
    before += e->numLevels();
  }
  return out;
}

const EventJson* Param(const EventJson& event, const char* name) {
  const EventJson& params = event["params"];
  if (!params.is_array()) return nullptr;
  for (const EventJson& p : params)
    if (p.is_array() && p.size() == 2 && p[0] == name) return &p[1];
  return nullptr;
}

double Number(const EventJson& event, const char* name, double fallback = 0) {
  const EventJson* v = Param(event, name);
  return v && v->is_number() ? v->get<double>() : fallback;
}

std::string Text(const EventJson& event, const char* name) {
  const EventJson* v = Param(event, name);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// One player's events, in order, into rows.
class Player {
 public:
  explicit Player(const std::map<std::string, Episode>* episodes) : _episodes(episodes) {}

  void Take(const EventJson& event, const std::string& name) {
    // The balance is updated before the event is handled, so truck_arrived stores the money it
    // carries itself, and level_start closes the previous row with the money at the new start.
    if (Param(event, "current_money")) _money = Number(event, "current_money");
    if (name == "level_start") {
      Close();
      LevelRow row;
      const int index = static_cast<int>(Number(event, "level_index"));
      const auto episode = _episodes->find(Text(event, "episode_id"));
      // An episode id the configuration does not hold gives episode 0 and keeps the raw index as
      // the level.
      row.episode = episode != _episodes->end() ? episode->second.no : 0;
      row.level = episode != _episodes->end() ? index - episode->second.levelsBefore : index;
      starts.push_back({row.episode, row.level});
      _open = row;
      _ended = false;
    } else if ((name == "level_complete" || name == "level_fail") && _open && !_ended) {
      LevelRow& row = *_open;
      row.items = static_cast<int>(Number(event, "total_order"));
      row.wrong = static_cast<int>(Number(event, "wrong_order"));
      // Rounding instead of cutting keeps a share such as 0.6666 of 12 items, 7.9992, at 8
      // delivered.
      row.delivered = static_cast<int>(std::lround(Number(event, "star_progression") * row.items));
      row.stars = name == "level_complete" ? static_cast<int>(Number(event, "star_gained")) : 0;
      row.earned = name == "level_complete" ? Number(event, "money_gained") : 0;
      _ended = true;
    } else if (name == "rewarded_ad_completed" && _open && _ended) {
      if (Text(event, "reward") == "moneyx2") _open->doubled = true;
      // A video counts as a food only if it names an item and the truck has arrived since this
      // level ended; the price range stays as it was.
      if (!Text(event, "item_name").empty() && _open->offerShown) {
        ++_open->foodsBought;
        ++_open->rewardedClaimed;
      }
    } else if (name == "truck_arrived" && _open && _ended) {
      _open->offerShown = true;
      _open->moneyAtTruck = _money;
    } else if (name == "truck_item_claim" && _open && _ended) {
      const int price = static_cast<int>(Number(event, "item_price"));
      ++_open->foodsBought;
      // Zero means no price seen yet: claims at 50, 30 and 80 give cheapest 50, 30, 30 and dearest
      // 50, 50, 80.
      _open->cheapestOffer = _open->cheapestOffer == 0 ? price : std::min(_open->cheapestOffer, price);
      _open->dearestOffer = std::max(_open->dearestOffer, price);
    }
  }

  // A level left without an end (the game closed in it) is no play: only the funnel counts it.
  void Close() {
    if (_open && _ended) {
      _open->moneyAfter = _money;
      rows.push_back(*_open);
    }
    _open.reset();
    _ended = false;
  }

  std::vector<LevelRow> rows;
  std::vector<std::pair<int, int>> starts;

 private:
  const std::map<std::string, Episode>* _episodes;
  std::optional<LevelRow> _open;
  bool _ended = false;
  double _money = 0;
};

}  // namespace

LiveRecord ReadAnalytics(const std::vector<std::string>& files, const std::string& configText) {
  const Config::CheckedConfiguration config = Config::ReadConfiguration(configText);
  const std::string version = config.record.version.value_or("");
  const std::map<std::string, Episode> episodes = EpisodesOf(config.record);
  LiveRecord record;
  std::vector<std::string> order;
  std::map<std::string, Player> players;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      // With exceptions turned off, a broken line parses to a discarded value, so it is counted
      // and skipped instead of ending the read.
      const EventJson event = EventJson::parse(line, nullptr, false);
      if (event.is_discarded() || !event.is_object() || !event.contains("event") || !event["event"].is_string()) {
        ++record.unreadable;
        continue;
      }
      ++record.events;
      const std::string eventVersion = Text(event, "config_version");
      if (!eventVersion.empty() && eventVersion != version) {
        // This event is already in record.events, so otherVersion is a part of that count, while
        // unreadable lines are outside it.
        ++record.otherVersion;
        continue;
      }
      const std::string user = Text(event, "user_id");
      auto it = players.find(user);
      if (it == players.end()) {
        it = players.emplace(user, Player(&episodes)).first;
        // The map sorts by user id, so the order of first appearance is kept separately.
        order.push_back(user);
      }
      it->second.Take(event, event["event"].get<std::string>());
    }
  }
  std::map<std::pair<int, int>, FunnelStep> funnel;
  for (const std::string& user : order) {
    Player& player = players.at(user);
    // A player's last finished level has no later start to close it, so it is closed here before
    // the rows are read.
    player.Close();
    for (LevelRow& row : player.rows) row.configVersion = version;
    if (!player.rows.empty()) record.players.push_back(player.rows);
    std::map<std::pair<int, int>, int> starts;
    for (const auto& key : player.starts) ++starts[key];
    for (const auto& [key, count] : starts) {
      FunnelStep& step = funnel[key];
      step.episode = key.first;
      step.level = key.second;
      // A player who started a level three times adds 1 to players and 3 to starts.
      ++step.players;
      step.starts += count;
    }
    if (!player.starts.empty()) {
      FunnelStep& last = funnel[player.starts.back()];
      ++last.stopped;
    }
  }
  for (const auto& [key, step] : funnel) record.funnel.push_back(step);
  return record;
}

}  // namespace simulator
