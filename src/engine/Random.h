// Seedable random numbers, so that the same seed and inputs replay the same game.
#pragma once

#include <cstdint>
#include <random>

namespace ember {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : rng_(seed) {}
  void seed(uint64_t s) { rng_.seed(s); }
  // A whole number in [lo, hi): the upper bound is excluded; lo when hi <= lo.
  int range(int lo, int hi);
  // A real number in [lo, hi]: both bounds included.
  float range(float lo, float hi);

 private:
  std::mt19937_64 rng_;
};

}  // namespace ember
