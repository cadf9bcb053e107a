// Random ranges (whole numbers exclude the upper bound, reals include both), replay by seed,
// and the wall clock's ticks.
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"
#include "engine/Time.h"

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
}
