#include "engine/Random.h"

namespace ember {

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(rng_);
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  // Both bounds included: draw on a closed grid of 2^24 steps.
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  const double t = static_cast<double>(d(rng_)) / kSteps;
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
}

}  // namespace ember
