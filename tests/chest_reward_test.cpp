// The timed reward chest: its wait on the wall clock, the countdown label and the grant.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "economy/CoinsAmount.h"
#include "economy/chestreward.h"
#include "fixtures/shop/ShopHarness.h"

using namespace emberstone;
using shop_test::ShopHarness;

namespace {

constexpr uint64_t kMs = 10000;                      // ticks
constexpr uint64_t kT = 638'400'000'000'000'000ull;  // a day in 2024, in ticks since year 1

struct Chest : ShopHarness {
  explicit Chest(uint64_t now = kT) { w.wallClock().set(now); }
  void openScene() {
    open();
    frames(1);
  }
  bool ready() { return pressable("Chest"); }
  std::string timer() { return text("Chest/Timer"); }
  void at_ms(int64_t ms) { w.wallClock().set(kT + static_cast<uint64_t>(ms) * kMs); }
};

}  // namespace

TEST(ChestCountdown, RoundsToWholeSecondsThenSplitsIntoHoursMinutesSeconds) {
  struct Case {
    float left;
    const char* text;
  };
  // A half second or more left rounds up, carrying into the minutes and the hours.
  for (const Case& c :
       {Case{5.0f, "0h 00m 05s"}, Case{3725.2f, "1h 02m 05s"}, Case{119.6f, "0h 02m 00s"},
        Case{1799.6f, "0h 30m 00s"}, Case{119.4f, "0h 01m 59s"}, Case{59.5f, "0h 01m 00s"},
        Case{3599.5f, "1h 00m 00s"}, Case{0.0f, "0h 00m 00s"}, Case{0.4f, "0h 00m 00s"},
        Case{3600.0f, "1h 00m 00s"}, Case{86400.0f * 2 + 61, "48h 01m 01s"}})
    EXPECT_EQ(chestCountdown(c.left), c.text) << c.left;
}

TEST(ChestCountdown, NeverShowsSixtyMinutesOrSeconds) {
  // Every tenth of a second across the first two hours and a half.
  for (int tenths = 0; tenths <= 90000; ++tenths) {
    const std::string t = chestCountdown(static_cast<float>(tenths) / 10.0f);
    const size_t m = t.find("h ");
    ASSERT_NE(m, std::string::npos) << t;
    EXPECT_LT(std::stoi(t.substr(m + 2, 2)), 60) << t;
    EXPECT_LT(std::stoi(t.substr(m + 6, 2)), 60) << t;
  }
}

TEST(Chest, FreshStoreIsReady) {
  Chest h;
  h.openScene();
  EXPECT_TRUE(h.ready());
  EXPECT_EQ(h.timer(), "Free");
  EXPECT_FALSE(h.store().hasKey("LastRewardOpen"));
}

TEST(Chest, AnOpeningStoresTheTimeLocksCountsDownAndPaysOneSecondLater) {
  Chest h;
  h.openScene();
  h.click("Chest");
  EXPECT_EQ(h.cueCount("buttonback", "play"), 1);
  EXPECT_EQ(h.store().getString("LastRewardOpen"), "638400000000000000");
  EXPECT_TRUE(h.active("Chest/Coin"));
  EXPECT_FALSE(h.ready());
  h.click("Chest");  // locked: nothing
  EXPECT_EQ(h.cueCount("buttonback", "play"), 1);
  h.frames(1);
  EXPECT_EQ(h.timer(), "0h 00m 05s");
  EXPECT_EQ(coins(h.w), 0);
  h.seconds(1.0);
  EXPECT_EQ(h.cueCount("coin sound", "play"), 1);
  EXPECT_EQ(coins(h.w), 50);
  EXPECT_EQ(h.store().getInt("CoinsAmount"), 50);
  EXPECT_FALSE(h.active("Chest/Coin"));
  h.at_ms(2300);
  h.frames(1);
  EXPECT_EQ(h.timer(), "0h 00m 03s");
}

TEST(Chest, ReadyOnlyStrictlyAfterTheWait) {
  Chest h;
  h.openScene();
  h.click("Chest");
  for (int64_t ms : {1, 4999, 5000}) {
    h.at_ms(ms);
    h.frames(1);
    EXPECT_FALSE(h.ready()) << ms << " ms";
  }
  EXPECT_EQ(h.timer(), "0h 00m 00s");
  h.w.wallClock().set(kT + 5001 * kMs - 1);  // 5000.9999 ms: whole milliseconds count
  h.frames(1);
  EXPECT_FALSE(h.ready());
  h.at_ms(5001);
  h.frames(1);
  EXPECT_TRUE(h.ready());
  EXPECT_EQ(h.timer(), "Free");
}

TEST(Chest, AStoredOpeningSurvivesARestartAndTheClockMovesOn) {
  Chest h(kT + 2000 * kMs);
  h.store().setString("LastRewardOpen", std::to_string(kT));
  h.openScene();
  EXPECT_FALSE(h.ready());
  EXPECT_EQ(h.timer(), "0h 00m 03s");
  h.w.wallClock().advanceMs(2999);  // wall time, whatever the frames
  h.frames(1);
  EXPECT_EQ(h.timer(), "0h 00m 00s");
  h.w.wallClock().advanceMs(2);
  h.frames(1);
  EXPECT_TRUE(h.ready());
  EXPECT_EQ(coins(h.w), 0) << "waiting grants nothing; only an opening does";
}

TEST(Chest, LongWaitFromSceneDataCountsDownInHours) {
  Chest h;
  h.store().setString("LastRewardOpen", std::to_string(kT));
  h.open();
  h.comp<chestreward>("Chest").MilliSecondToWait = 4 * 3600 * 1000.0f;
  h.at_ms(1000 * (3600 + 120 + 30));
  h.frames(1);
  EXPECT_EQ(h.timer(), "2h 57m 30s");
}

// A stored time the chest cannot use makes it ready at once; the opening then stores the
// present, so it grants once and waits the full time again.
TEST(Chest, UnreadableStoredTimeIsReadyOnceThenWaitsAgain) {
  for (const char* stored : {"", "soon", "-5", "12x", "99999999999999999999"}) {
    Chest h;
    h.store().setString("LastRewardOpen", stored);
    h.openScene();
    EXPECT_TRUE(h.ready()) << stored;
    h.click("Chest");
    EXPECT_EQ(h.store().getString("LastRewardOpen"), std::to_string(kT)) << stored;
    h.seconds(1.0);
    h.click("Chest");
    h.at_ms(5000);
    h.frames(1);
    h.click("Chest");
    EXPECT_FALSE(h.ready()) << stored;
    EXPECT_EQ(coins(h.w), 50) << stored;
  }
}

// A clock behind the stored opening (set back by the player, or a time-zone or clock fix) is
// no time passed: the chest stays locked and counts the whole wait down from now.
TEST(Chest, AClockSetBackGivesNothingAndTheWaitRestartsFromNow) {
  for (uint64_t stored : {kT + 3600 * 1000 * kMs, uint64_t(18446744073709551615ull)}) {
    Chest h;  // the clock at kT, the stored opening after it
    h.store().setString("LastRewardOpen", std::to_string(stored));
    h.openScene();
    EXPECT_FALSE(h.ready()) << stored;
    EXPECT_EQ(h.timer(), "0h 00m 05s") << stored;
    EXPECT_EQ(h.store().getString("LastRewardOpen"), std::to_string(kT)) << "kept for restarts";
    h.at_ms(5001);
    h.frames(1);
    EXPECT_TRUE(h.ready()) << stored;
    EXPECT_EQ(coins(h.w), 0);
  }
  // Set back after an opening, again and again: never ready early.
  Chest h;
  h.openScene();
  h.click("Chest");
  h.seconds(1.0);
  EXPECT_EQ(coins(h.w), 50);
  for (int i = 1; i <= 3; ++i) {
    h.w.wallClock().set(kT - i * 60 * 1000 * kMs);  // minutes before the opening
    h.frames(1);
    EXPECT_FALSE(h.ready()) << i;
    EXPECT_EQ(h.timer(), "0h 00m 05s") << i;
  }
  h.w.wallClock().advanceMs(2000);
  h.frames(1);
  EXPECT_EQ(h.timer(), "0h 00m 03s");
  h.w.wallClock().advanceMs(3001);
  h.frames(1);
  EXPECT_TRUE(h.ready());
  EXPECT_EQ(coins(h.w), 50) << "one opening, one grant";
}
