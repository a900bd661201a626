#pragma once
// The processor time of the calling thread, in seconds: a figure that holds on a loaded machine.
#include <time.h>

namespace bench_support {

inline double ThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

}  // namespace bench_support
