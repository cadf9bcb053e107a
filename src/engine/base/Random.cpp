#include "engine/base/Random.h"

#include <algorithm>

namespace ember {

uint64_t Random::below(uint64_t n) {
  // Reject the lowest (2^64 mod n) outputs so that every residue is equally likely; at most
  // half of the outputs are ever rejected, so this loops about once.
  const uint64_t reject = (0 - n) % n;
  uint64_t x = rng_();
  while (x < reject) x = rng_();
  return x % n;
}

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(below(span)));
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  // Both bounds included: draw on a closed grid of 2^24 steps (a float's precision).
  constexpr uint64_t kSteps = uint64_t{1} << 24;
  const double t = static_cast<double>(below(kSteps + 1)) / static_cast<double>(kSteps);
  const auto v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
  return std::clamp(v, lo, hi);
}

}  // namespace ember
