#pragma once
// Two runs side by side (`quobble-sim compare A B`): per level and in all, each run's mean stars and
// failure rate with their 95 % intervals, the difference B - A, and whether the difference is beyond
// the noise (outside what two runs of the same game would give 19 times in 20).
#include <string>

#include "simulator/Report.h"

namespace simulator {

struct Difference {
  double a = 0, b = 0, aMargin = 0, bMargin = 0;
  double difference() const { return b - a; }
  // |B - A| beyond 1.96 standard errors of the difference.
  bool beyondNoise() const;
};

// The mean stars of two levels' plays, and their failure rates (margins from the share intervals).
Difference StarsDifference(const LevelStats& a, const LevelStats& b);
Difference FailureDifference(const LevelStats& a, const LevelStats& b);

// Reads and checks both run folders, prints the table and, with `out`, writes out/compare.csv and
// out/compare-stars.svg; the exit code.
int Compare(const std::string& a, const std::string& b, const std::string& out);

}  // namespace simulator
