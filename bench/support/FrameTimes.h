#pragma once
// Times each iteration of a benchmark on its own and reports the median, the 99th percentile and the
// heap allocations per iteration (the program must include AllocationCounter.h once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"

namespace bench_support {

template <class Body>
void TimeFrames(benchmark::State& state, double unit, const char* unitName, Body body) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> samples;
  samples.reserve(1 << 16);
  const long long allocationsBefore = AllocationCount();
  for (auto _ : state) {
    const auto start = Clock::now();
    body();
    samples.push_back(std::chrono::duration<double>(Clock::now() - start).count() * unit);
  }
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
  state.counters[std::string("median_") + unitName] = at(0.5);
  state.counters[std::string("p99_") + unitName] = at(0.99);
  state.counters["allocs_per_frame"] =
      double(AllocationCount() - allocationsBefore) / double(std::max<size_t>(1, samples.size()));
}

}  // namespace bench_support
