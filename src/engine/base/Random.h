// Seedable random numbers, so that the same seed and inputs replay the same game.
//
// The generator (mt19937_64) is fully specified by the standard, but the standard
// distributions are not: libstdc++ and libc++ map the same generator output to different
// numbers. The ranges below are our own mapping, so a seed replays the same game natively
// and in the browser.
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
  // A real number in [lo, hi]: both bounds included; lo when hi <= lo.
  float range(float lo, float hi);

 private:
  // Uniform in [0, n) for n >= 1, without modulo bias.
  uint64_t below(uint64_t n);

  std::mt19937_64 rng_;
};

}  // namespace ember
