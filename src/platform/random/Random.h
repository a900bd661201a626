#pragma once
// The one process-wide uniform generator, seeded from the operating system. Integer ranges exclude
// their upper bound; float ranges include both bounds. Safe from any thread.
#include <cstdint>

namespace platform::random {

// A value in [minimum, maximumExclusive); minimum itself when maximumExclusive <= minimum.
int IntRange(int minimum, int maximumExclusive);

// A value in [minimum, maximum], either bound included; the bounds may come in either order.
float FloatRange(float minimum, float maximum);

// A value in [0, 1], both included.
float Value01();

// Restarts the generator from a fixed seed so a sequence of draws repeats (--seed, and tests).
void Seed(std::uint64_t seed);
inline void SeedForTests(std::uint64_t seed) { Seed(seed); }

// A value mixed from `seed` and `stream` (SplitMix64): for a seeded run's choices that must not take
// their draws from the shared sequence, such as an id made at an unforeseen moment.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t stream);

// The float draw from a uniform step in [0, kFloatSteps]; step 0 gives minimum and the last step
// gives maximum exactly.
inline constexpr std::uint32_t kFloatSteps = 1u << 24;
float FloatFromStep(float minimum, float maximum, std::uint32_t step);

}  // namespace platform::random
