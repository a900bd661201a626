#pragma once
// Many simulated players at once, one process each, over the machine's cores, with a progress line
// on a terminal (levels done, levels per second, time left) and silence elsewhere.
#include <string>
#include <vector>

#include "simulator/Play.h"

namespace simulator {

struct PoolResult {
  int failed = 0;            // runs that did not end normally
  long long levels = 0;      // rows written, all runs together
  double seconds = 0;        // wall-clock time
  std::vector<std::string> errors;
};

// `expectedLevels` (for the time left) is the levels all runs are expected to write together.
PoolResult RunPlays(const std::vector<PlayOptions>& plays, int parallel, long long expectedLevels, bool progress);

// The default --jobs: the processors this process may run on (its CPU set, as taskset gives it).
int DefaultJobs();

// The rows a run's CSV holds so far (its lines after the header).
long long RowsIn(const std::string& csv);

}  // namespace simulator
