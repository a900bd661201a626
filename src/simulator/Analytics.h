#pragma once
// The live game read back: the game's analytics.jsonl files (one per player or concatenated, any
// order of players) made into the simulator's per-level rows, one record per player (user_id), and a
// funnel (players who reached each level, retries, where they stopped), so `compare` can set live
// play beside a simulation of the same configuration.
#include <string>
#include <vector>

#include "simulator/Report.h"

namespace simulator {

struct FunnelStep {
  int episode = 0, level = 0;
  int players = 0;  // players who started it at least once
  int starts = 0;   // every start, retries and levels left unfinished included
  int stopped = 0;  // players whose last start was this level
};

struct LiveRecord {
  std::vector<std::vector<LevelRow>> players;  // by first appearance
  std::vector<FunnelStep> funnel;              // by episode, then level
  long long events = 0;
  long long otherVersion = 0;  // events of another configuration version, left out
  long long unreadable = 0;    // lines that are no event
};

// `configText` is the configuration the players played: its episodes turn the events' level index
// (counted over every episode) into an episode number and a level in it, and only events of its
// "version" are read (events without a version are taken as of it).
LiveRecord ReadAnalytics(const std::vector<std::string>& files, const std::string& configText);

}  // namespace simulator
