// Random ranges (whole numbers exclude the upper bound, reals include both), replay by seed,
// and the wall clock's ticks.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Time.h"

TEST(Random, WholeNumbersExcludeTheUpperBound) {
  ember::Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(r.range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(r.range(5, 5), 5);  // empty range: the lower bound
  EXPECT_EQ(r.range(5, 4), 5);
}

TEST(Random, RealsIncludeBothBoundsAndStayInside) {
  ember::Random r(3);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.range(30.0f, 130.0f);
    ASSERT_GE(v, 30.0f);
    ASSERT_LE(v, 130.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 30.01f);
  EXPECT_GT(hi, 129.99f);
}

TEST(Random, SameSeedReplaysTheSameDraws) {
  ember::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs = differs || x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(WallClock, InjectedTicksAndAdvance) {
  ember::WallClock c;
  // 2026-12-23 is after year 2000 (630822816000000000 ticks) in the real clock.
  EXPECT_GT(c.now(), 630822816000000000ull);
  c.set(1000);
  EXPECT_EQ(c.now(), 1000u);
  c.advanceMs(3);
  EXPECT_EQ(c.now(), 1000u + 30000u);
  c.advanceMs(-2);
  EXPECT_EQ(c.now(), 1000u + 10000u);
  c.advanceMs(-1000);
  EXPECT_EQ(c.now(), 0u) << "never before year 1 (no wrap to the far future)";
}

// The mapping from the generator's output is our own, so these draws are the same with every
// standard library (libstdc++ natively, libc++ in the browser); a change here changes every
// seeded game.
TEST(Random, PinnedDrawsForSeedOne) {
  ember::Random r(1);
  std::vector<int> whole;
  for (int i = 0; i < 6; ++i) whole.push_back(r.range(-5, 9));
  EXPECT_EQ(whole, (std::vector<int>{-3, -3, -1, 7, -3, 2}));
  EXPECT_EQ(r.range(30.0f, 130.0f), 44.8752556f);
  EXPECT_EQ(r.range(30.0f, 130.0f), 72.3415833f);
  EXPECT_EQ(r.range(-7.0f, 7.0f), -0.64268744f);
  // The widest range does not overflow.
  EXPECT_EQ(r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), 820183916);
}
