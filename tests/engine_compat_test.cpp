// The portable stand-ins for what libc++ 13 and musl lack: float text both ways and the bits.
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/Compat.h"

TEST(Compat, ShortestFloatReadsBackExactlyWithTheFewestDigits) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"},
      {-2.5f, "-2.5"},
      {1e-45f, "1e-45"},  // the smallest subnormal
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {16777216.0f, "16777216"},
      {-0.0f, "-0"},
  };
  for (const auto& c : cases) {
    const std::string s = ember::shortestFloat(c.value);
    EXPECT_EQ(s, c.text);
    double d = 0;
    ASSERT_TRUE(ember::parseDouble(s, d)) << s;
    EXPECT_EQ(ember::floatBits(static_cast<float>(d)), ember::floatBits(c.value)) << s;
  }
}

TEST(Compat, ParseDoubleTakesWholeNumbersOnly) {
  double d = 7;
  for (const char* bad : {"", " 1", "1x", "1e999", "-1e999", "0.5 "})
    EXPECT_FALSE(ember::parseDouble(bad, d)) << '"' << bad << '"';
  EXPECT_EQ(d, 7);                               // left alone on failure
  ASSERT_TRUE(ember::parseDouble("1e-320", d));  // subnormal: kept, not an error
  EXPECT_GT(d, 0);
  ASSERT_TRUE(ember::parseDouble("-12.25", d));
  EXPECT_EQ(d, -12.25);
  EXPECT_NE(ember::floatBits(0.0f), ember::floatBits(-0.0f));
}
