/*
 * Draws uniform numbers from one shared 64-bit Mersenne Twister, made and seeded on first use and
 * locked for each draw or reseeding. FloatRange draws a whole step and leaves the arithmetic to
 * FloatFromStep; that and Mix touch no shared state, so the same arguments give the same result.
 */
#include "platform/random/Random.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace platform::random {
namespace {

struct Generator {
  std::mutex mutex;
  std::mt19937_64 engine;
  Generator() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    engine.seed(seed);
  }
};

Generator& Shared() {
  static Generator generator;
  return generator;
}

}  // namespace

int IntRange(int minimum, int maximumExclusive) {
  if (maximumExclusive <= minimum) return minimum;
  // The distribution includes both ends, hence the minus one: IntRange(0, 10) draws 0 to 9.
  std::uniform_int_distribution<std::int64_t> distribution(minimum, static_cast<std::int64_t>(maximumExclusive) - 1);
  auto& generator = Shared();
  std::lock_guard lock(generator.mutex);
  return static_cast<int>(distribution(generator.engine));
}

float FloatFromStep(float minimum, float maximum, std::uint32_t step) {
  if (step == 0) return minimum;
  if (step >= kFloatSteps) return maximum;
  // Bounds 10 and 0 with a quarter of kFloatSteps give t = 0.25 and the value 7.5, so reversed
  // bounds simply run downwards.
  double t = static_cast<double>(step) / kFloatSteps;
  double value = static_cast<double>(minimum) + (static_cast<double>(maximum) - minimum) * t;
  // Rounding to float must not step outside the bounds.
  return std::clamp(static_cast<float>(value), std::min(minimum, maximum), std::max(minimum, maximum));
}

float FloatRange(float minimum, float maximum) {
  std::uniform_int_distribution<std::uint32_t> distribution(0, kFloatSteps);
  std::uint32_t step;
  {
    auto& generator = Shared();
    std::lock_guard lock(generator.mutex);
    step = distribution(generator.engine);
  }
  return FloatFromStep(minimum, maximum, step);
}

float Value01() { return FloatRange(0.0f, 1.0f); }

std::uint64_t Mix(std::uint64_t seed, std::uint64_t stream) {
  // stream + 1 keeps seed 0 with stream 0 from starting at zero, which the steps below would leave
  // at zero.
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * (stream + 1);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void Seed(std::uint64_t seed) {
  auto& generator = Shared();
  std::lock_guard lock(generator.mutex);
  generator.engine.seed(seed);
}

}  // namespace platform::random
