// The start screen, the level countdown, the result stars and the game-over screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/Ui.h"
#include "fixtures/progress/Harness.h"
#include "player/Damage.h"
#include "progress/StarCompleted.h"
#include "progress/UIearthgameplay.h"

using progress_test::Harness;
using namespace emberstone;

namespace {

struct Screens : Harness {
  Screens() : Harness({{"Level2", "screens.json"}}) { load("Level2"); }
  UIearthgameplay& countdown() { return comp<UIearthgameplay>("Countdown"); }
  float fill() { return at("Bar").image->fill(); }
};

const char* const kSpawners[] = {"Spawners/Block", "Spawners/Kunai", "Spawners/Shuriken",
                                 "Spawners/Arrow"};
const char* const kHazards[] = {"Hazards/Block", "Hazards/Kunai", "Hazards/Shuriken",
                                "Hazards/Arrow"};

}  // namespace

TEST(StartScreen, PlaysReadyAndStartsTheLevel35sLater) {
  Screens h;
  h.frames(1);
  EXPECT_EQ(h.cueCount("ready sound", "play"), 1);
  h.frames(205);  // 3.43 s
  EXPECT_TRUE(h.active("Start"));
  EXPECT_FALSE(h.active("Gameplay"));
  h.frames(5);
  // It hides itself first; the steps after that still run.
  EXPECT_FALSE(h.active("Start"));
  EXPECT_TRUE(h.active("Gameplay"));
  for (const char* p : kSpawners) EXPECT_TRUE(h.active(p)) << p;
  for (const char* p : kHazards) EXPECT_TRUE(h.active(p)) << p;
}

TEST(Countdown, HoldsOneSecondThenFallsOnePerFrameToTheExit) {
  Screens h;
  h.at("Start").setActive(false);
  h.at("Countdown").setActive(true);
  std::vector<float> values;
  for (int f = 0; f < 400 && !h.active("Exit"); ++f) {
    h.frames(1);
    values.push_back(h.countdown().countdownTimer);
  }
  ASSERT_TRUE(h.active("Exit"));
  // The first second holds the starting value: the bar stays empty.
  size_t firstDrop = 0;
  while (firstDrop < values.size() && values[firstDrop] == 300) ++firstDrop;
  EXPECT_GE(firstDrop, 59u);
  EXPECT_LE(firstDrop, 61u);
  // Then one per frame, down to 0 in the frame the exit shows (about 5 s later).
  for (size_t i = firstDrop; i < values.size(); ++i)
    EXPECT_EQ(values[i], 300.0f - static_cast<float>(i - firstDrop + 1)) << "frame " << i;
  EXPECT_EQ(values.back(), 0.0f);
  EXPECT_EQ(values.size() - firstDrop, 300u);
  EXPECT_FLOAT_EQ(h.fill(), 1.0f - 1.0f / 300.0f);  // the bar lags its last frame
  h.frames(1);
  EXPECT_FLOAT_EQ(h.fill(), 1.0f);
  for (const char* p :
       {"Spawners/Block", "Spawners/Kunai", "Spawners/Shuriken", "Spawners/Arrow", "Spawners/Coin"})
    EXPECT_FALSE(h.active(p)) << p;
  // Running frames keep starting runs, which keep lowering it below 0 (each end also stops the
  // runs then waiting) and change nothing else.
  h.seconds(3);
  EXPECT_LT(h.countdown().countdownTimer, -1.0f);
  EXPECT_TRUE(h.active("Exit"));
}

TEST(Countdown, PauseFreezesTheBarAndTheRuns) {
  Screens h;
  h.at("Start").setActive(false);
  h.at("Countdown").setActive(true);
  h.seconds(2);  // about 60 already counted
  const float value = h.countdown().countdownTimer;
  const float bar = h.fill();
  EXPECT_LT(value, 300.0f);
  h.w.setTimeScale(0);
  h.seconds(5);
  EXPECT_EQ(h.countdown().countdownTimer, value);
  EXPECT_EQ(h.fill(), bar);
  h.w.setTimeScale(1);
  h.frames(1);
  EXPECT_EQ(h.countdown().countdownTimer, value - 1);  // resumes where it stood
  h.frames(10);
  EXPECT_EQ(h.countdown().countdownTimer, value - 11);
  // At any scale but exactly 1 the bar stands still (the waiting runs still end, more slowly).
  const float barNow = h.fill();
  h.w.setTimeScale(0.5f);
  h.frames(30);
  EXPECT_EQ(h.fill(), barNow);
  EXPECT_LT(h.countdown().countdownTimer, value - 11);
}

TEST(Countdown, TheBarUsesTheWholePartOfTheCounter) {
  Screens h;
  h.at("Start").setActive(false);
  h.countdown().countdownTimer = 2.7f;
  h.countdown().dividetimer = 10;
  h.at("Countdown").setActive(true);
  h.frames(2);
  EXPECT_FLOAT_EQ(h.fill(), 0.8f);
}

TEST(ResultStars, AppearAt1And15And2SecondsByLivesLeft) {
  struct Case {
    int lives;
    int stars;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, 3}, Case{-1, 0}}) {
    Screens h;
    h.at("Start").setActive(false);
    h.at("Result").setActive(true);
    h.comp<Damage>("Result/Ninja").lifeScoreCount = c.lives;
    h.frames(1);  // the screen's first frame
    EXPECT_EQ(h.comp<StarCompleted>("Result").StarCount, c.lives);
    auto shown = [&] {
      return int{h.active("Result/Star1")} + int{h.active("Result/Star2")} +
             int{h.active("Result/Star3")};
    };
    h.frames(57);  // 0.97 s
    EXPECT_EQ(shown(), 0) << c.lives;
    h.frames(5);  // 1.05 s
    EXPECT_EQ(shown(), std::min(c.stars, 1)) << c.lives;
    h.frames(25);  // 1.47 s
    EXPECT_EQ(shown(), std::min(c.stars, 1)) << c.lives;
    h.frames(5);  // 1.55 s
    EXPECT_EQ(shown(), std::min(c.stars, 2)) << c.lives;
    h.frames(25);  // 1.97 s
    EXPECT_EQ(shown(), std::min(c.stars, 2)) << c.lives;
    h.frames(5);  // 2.05 s
    EXPECT_EQ(shown(), c.stars) << c.lives;
    EXPECT_EQ(h.active("Result/Star1"), c.stars >= 1);
    EXPECT_EQ(h.active("Result/Star3"), c.stars >= 3);
  }
}

TEST(ResultStars, ComeFromTheNinjaInPlayWhenNoneIsBelowTheScreen) {
  // A level's result screen is hidden during play, so the ninja is never below it.
  Screens h;
  h.at("Start").setActive(false);
  h.comp<Damage>("PlayingNinja").lifeScoreCount = 2;
  h.at("LevelResult").setActive(true);
  h.frames(1);
  EXPECT_EQ(h.comp<StarCompleted>("LevelResult").StarCount, 2);
  h.frames(62);  // 1.05 s: one star, then the next half a second later
  EXPECT_TRUE(h.active("LevelResult/Star1"));
  EXPECT_FALSE(h.active("LevelResult/Star2"));
  h.frames(30);
  EXPECT_TRUE(h.active("LevelResult/Star2"));
  h.frames(60);
  EXPECT_FALSE(h.active("LevelResult/Star3"));
  for (const auto& line : h.w.log().lines())
    EXPECT_EQ(line.find("StarCompleted"), std::string::npos);
}

TEST(ResultStars, TheFirstLiveDisplayIsRecorded) {
  Screens h;
  h.at("Result").setActive(true);
  EXPECT_EQ(StarCompleted::instance(h.w), &h.comp<StarCompleted>("Result"));
  EXPECT_EQ(UIearthgameplay::instance(h.w), nullptr);
}

TEST(GameOverScreen, HidesBothControlsWhenFirstShown) {
  Screens h;
  h.at("GameOverPanel").setActive(true);
  h.frames(1);
  EXPECT_FALSE(h.active("Controls1"));
  EXPECT_FALSE(h.active("Controls2"));
}
