#pragma once
// Counts heap allocations, so a benchmark can report how many one frame makes. Include it in exactly
// one file of a benchmark program: it replaces the global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long long> allocations{0};
inline long long AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace bench_support

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
