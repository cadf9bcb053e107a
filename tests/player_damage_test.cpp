// The ninja's lives through the engine: the "x N" label, protection after a hit, the hurt flash,
// the star display's timing, and the game over with its real-time waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/SceneCatalogue.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "player/Damage.h"
#include "player/player.h"
#include "support/WorldHarness.h"

namespace {

// Plays out the loss of lives by reporting hazard contacts to the ninja's controller, which hands
// them to Damage, and then stepping frames and reading the label, stars, sprite tint, sounds and
// time scale. Two clocks matter: the protection after a hit follows game time and stands still
// while paused, whereas the waits of the game over count real time. Tests turn seconds into frames
// and look just before and just after each deadline. GameOverTest builds on Lives and shortens the
// way to the last hit.
constexpr int kPerSecond = 60;  // logic frames per second

// SetUp asks for no frames after the load, so a test decides when the first one runs and can count
// its seconds from the creation of Damage.
class Lives : public ::testing::Test, public testing_support::WorldHarness {
 protected:
  void SetUp() override {
    std::string err;
    const std::string dir = std::string(EMBER_TEST_DIR) + "/fixtures/player/";
    ASSERT_TRUE(w.animation().loadControllers(dir + "anim", err)) << err;
    w.scenes().add("Fixture", dir + "level.json");
    ASSERT_TRUE(w.loadSceneNow("Fixture", err)) << err;  // Damage is created here
  }
  // Adding 0.5 rounds to the nearest frame, so a product that falls slightly short of a whole
  // number does not lose one: 1.9 s is 114 frames.
  void seconds(double s) { frames(static_cast<int>(s * kPerSecond + 0.5)); }
  ember::GameObject& ninja() { return *w.objects().findPath("Player"); }
  emberstone::Damage& lives() { return *ninja().get<emberstone::Damage>(); }
  // A hazard contact as the physics reports it to the controller.
  void hit() { ninja().get<emberstone::player>()->onTriggerEnter(*w.objects().findPath("Hazard")); }
  const std::string& label() { return w.objects().findPath("Canvas/LifeText")->label->text; }
  // Draws the three star objects as text, lit as '*' and hidden as '.', so two lives read "**.".
  std::string stars() {
    std::string s;
    for (const char* n : {"Canvas/Star1", "Canvas/Star2", "Canvas/Star3"})
      s += w.objects().findPath(n)->activeSelf() ? '*' : '.';
    return s;
  }
  float alpha() { return ninja().sprite->tint.a; }
  int count(std::string_view cue, std::string_view action) {
    const auto& r = w.audio().records();
    int n = 0;  // an entry stands for `repeat` consecutive frames
    for (const ember::SoundRecord& s : r)
      if (s.cue == cue && s.action == action) n += static_cast<int>(s.repeat);
    return n;
  }
};

TEST_F(Lives, StartsWithThreeLivesAndTimeRunning) {
  w.setTimeScale(0);  // left over from a frozen attempt
  EXPECT_EQ(lives().lifeScoreCount, 3);
  EXPECT_EQ(label(), "x 3");
  // Damage sets the count and label on creation, but the time scale only in its first frame, so
  // this frame has to come before the last check.
  w.frame();
  EXPECT_EQ(w.timeScale(), 1);
}

TEST_F(Lives, ThreeHitsApartCountDownTheLabelToGameOver) {
  seconds(1.5);
  const char* expected[] = {"x 2", "x 1", "x 0"};
  for (int i = 0; i < 3; ++i) {
    hit();
    EXPECT_EQ(lives().lifeScoreCount, 2 - i);
    EXPECT_EQ(label(), expected[i]);
    EXPECT_EQ(count("hit sound", "play"), i + 1);
    EXPECT_EQ(w.objects().findPath("Canvas/GameOver")->activeSelf(), i == 2);
    // 2.1 s outlasts the protection, so the next hit counts. There is no wait after the third,
    // which leaves the game over to be seen as the hit made it.
    if (i < 2) seconds(2.1);
  }
}

TEST_F(Lives, HitInsideTheProtectionWindowCostsNothing) {
  w.frame();
  hit();
  seconds(1.9);
  EXPECT_EQ(alpha(), 1);  // the flash is over
  hit();
  ninja().get<emberstone::player>()->onCollisionEnter(*w.objects().findPath("Hazard"));
  EXPECT_EQ(lives().lifeScoreCount, 2);
  EXPECT_EQ(count("hit sound", "play"), 1);
  EXPECT_EQ(alpha(), 1) << "no flash";

  // Paused, the window does not run out.
  w.setTimeScale(0);
  // 180 frames pass, far more than the window needs, but at time scale 0 none of them count. The
  // 0.2 s after resuming brings game time to 1.9 + 0.2 = 2.1 s, and the next hit costs a life.
  seconds(3);
  hit();
  EXPECT_EQ(lives().lifeScoreCount, 2);
  w.setTimeScale(1);
  seconds(0.2);
  hit();
  EXPECT_EQ(lives().lifeScoreCount, 1);
}

TEST_F(Lives, TriggerAndCollisionInOneFrameCostOneLife) {
  w.frame();
  auto& ctl = *ninja().get<emberstone::player>();
  ctl.onTriggerEnter(*w.objects().findPath("Hazard"));
  ctl.onCollisionEnter(*w.objects().findPath("Hazard"));
  EXPECT_EQ(lives().lifeScoreCount, 2);
}

TEST_F(Lives, HurtFlashAlternatesEveryTenthOfASecond) {
  w.frame();
  hit();
  EXPECT_NEAR(alpha(), 0.3f, 1e-6) << "the first step runs inside the hit";
  std::string seen;
  for (int i = 0; i < 30; ++i) {
    w.frame();
    const char c = alpha() < 1 ? 'o' : '#';
    // Runs of equal frames fold into one mark, so the pattern does not depend on exact lengths.
    // Half a second holds dim, full and dim for about six frames each, then full to the end:
    // "o#o#".
    if (seen.empty() || seen.back() != c) seen += c;
  }
  EXPECT_EQ(seen, "o#o#");
  EXPECT_EQ(alpha(), 1);
}

TEST_F(Lives, StarsShowTheLivesOneSecondLater) {
  seconds(0.9);
  EXPECT_EQ(stars(), "...");
  seconds(0.2);
  EXPECT_EQ(stars(), "***") << "three stars one second after creation";
  hit();
  seconds(0.9);
  EXPECT_EQ(stars(), "***");
  seconds(0.2);
  EXPECT_EQ(stars(), "**.");
}

TEST_F(Lives, HitInTheFirstSecondLetsBothStarUpdatesRun) {
  seconds(0.5);
  hit();
  seconds(0.6);  // 1.1 s after creation, 0.6 s after the hit
  // The update started at creation still shows three stars although only two lives are left: each
  // update shows the count it was started with, and the later one corrects it.
  EXPECT_EQ(stars(), "***");
  seconds(0.5);  // 1.1 s after the hit
  EXPECT_EQ(stars(), "**.");
}

// --- game over

class GameOverTest : public Lives {
 protected:
  void losingHit() {
    // Starts from one life so that a single hit reaches zero, without sitting through two
    // protection windows.
    lives().lifeScoreCount = 1;
    seconds(1.5);
    hit();
  }
};

TEST_F(GameOverTest, LosingHitShowsThePanelAtOnceAndPlaysTheDeath) {
  const int runStops = count("run sound", "stop");
  losingHit();
  // All within the hit, before another frame runs.
  EXPECT_TRUE(w.objects().findPath("Canvas/GameOver")->activeSelf());
  EXPECT_FALSE(w.objects().findPath("Canvas/ButtonPause")->activeSelf());
  EXPECT_TRUE(ninja().animator->isInState("playerdie"));
  EXPECT_EQ(count("run sound", "stop") - runStops, 1);
  EXPECT_EQ(count("hit sound", "play"), 1);
  EXPECT_EQ(label(), "x 0");
  seconds(0.3);
  // A flash left running would be back at full alpha 0.3 s after the hit, following dim, full,
  // dim; still finding 0.3 shows that it was halted.
  EXPECT_NEAR(alpha(), 0.3f, 1e-6) << "the flash stopped on its first step";
}

TEST_F(GameOverTest, NinjaHiddenHalfASecondOfRealTimeLaterEvenWhenPaused) {
  losingHit();
  w.setTimeScale(0);  // the waits of the game over count real time
  // 29 frames are 0.48 s and 31 are 0.52 s, one on each side of the half second, with the time
  // scale at 0 throughout.
  frames(29);
  EXPECT_TRUE(ninja().activeSelf());
  EXPECT_TRUE(w.objects().findPath("DistanceCanvas")->activeSelf());
  frames(2);
  EXPECT_FALSE(ninja().activeSelf());
  EXPECT_FALSE(w.objects().findPath("DistanceCanvas")->activeSelf());
}

TEST_F(GameOverTest, FreezeTwoSecondsOfRealTimeAfterTheHit) {
  // The component's object stays active here: `player` names another object than the ninja.
  ember::GameObject& skin = w.createObject("NinjaSkin");
  lives().player = &skin;
  losingHit();
  // At half speed a wait in game time would take twice as many frames, 240 instead of 120 for the
  // freeze, so the frame counts below hold only for real time.
  w.setTimeScale(0.5f);
  frames(29);
  EXPECT_TRUE(skin.activeSelf());
  frames(2);
  EXPECT_FALSE(skin.activeSelf());
  // Brings the total to 119 frames, 1.98 s, just before the freeze; two more make 121 and pass it.
  frames(119 - 31);
  EXPECT_EQ(w.timeScale(), 0.5f);
  frames(2);
  EXPECT_EQ(w.timeScale(), 0);
}

TEST_F(GameOverTest, AfterTheLastLifeOneStarStays) {
  for (int i = 0; i < 3; ++i) {
    seconds(2.1);
    hit();
  }
  EXPECT_EQ(lives().lifeScoreCount, 0);
  // The third hit has only just landed, so this is the display left by the second one, which had
  // 2.1 s to appear.
  EXPECT_EQ(stars(), "*..");
  seconds(3);
  EXPECT_EQ(stars(), "*..") << "no zero-star display: the last update stands";
}

TEST_F(GameOverTest, FreezeStillComesWhenThePlayerHiddenIsTheNinjaItself) {
  // `player` names the ninja, which carries the component: hiding it must not cancel the freeze.
  losingHit();
  frames(31);
  EXPECT_FALSE(ninja().activeSelf());
  EXPECT_FALSE(w.objects().findPath("DistanceCanvas")->activeSelf());
  EXPECT_EQ(w.timeScale(), 1);
  // 31 + 90 = 121 frames, just past two seconds, although the ninja has been inactive since about
  // frame 30.
  frames(90);
  EXPECT_EQ(w.timeScale(), 0);
}

TEST_F(GameOverTest, HitAfterZeroFlashesButChangesNothingShown) {
  // With `player` naming another object, the game over hides that one and the ninja stays active
  // to take further hits.
  ember::GameObject& skin = w.createObject("NinjaSkin");
  lives().player = &skin;
  losingHit();
  seconds(2.1);  // the game froze at 2 s of real time
  w.setTimeScale(1);
  // The freeze stopped game time about 2 s after the hit, so a little more has to pass before the
  // protection has surely ended.
  seconds(0.1);  // protection over
  // The panel and the tint are put back by hand, so that anything the next hit shows is its own
  // doing.
  w.objects().findPath("Canvas/GameOver")->setActive(false);
  ninja().sprite->tint = {1, 1, 1, 1};
  hit();
  // The count runs on below zero while the label stays at "x 0", so code reading lifeScoreCount
  // must expect negative values.
  EXPECT_EQ(lives().lifeScoreCount, -1);
  EXPECT_EQ(label(), "x 0");
  EXPECT_EQ(count("hit sound", "play"), 2);
  EXPECT_NEAR(alpha(), 0.3f, 1e-6);
  EXPECT_FALSE(w.objects().findPath("Canvas/GameOver")->activeSelf()) << "no second game over";
  seconds(2.1);
  hit();
  EXPECT_EQ(lives().lifeScoreCount, -2) << "a new protection window ran out";
}

// --- lookups scene data left out

TEST(LivesWithoutScene, MissingLabelAndObjectsAreLoggedNotFatal) {
  ember::Engine w({"", "", 1});
  ember::GameObject& o = w.createObject("Ninja");
  auto& c = static_cast<emberstone::Damage&>(
      o.addComponent(ember::TypeRegistry::global().create("Damage")));
  w.frame();
  EXPECT_EQ(c.lifeScoreCount, 3);
  ASSERT_FALSE(w.log().lines().empty());
  EXPECT_NE(w.log().lines()[0].find("LifeText"), std::string::npos);
  for (int i = 0; i < 3; ++i) {
    c.DealDamage();
    // 130 frames are about 2.2 s, enough to end the protection after each hit and, after the
    // third, to let the waits of the game over run out.
    for (int f = 0; f < 130; ++f) w.frame();
  }
  EXPECT_EQ(c.lifeScoreCount, 0);
  const auto& lines = w.log().lines();
  // Counts log lines that contain the text. Three hits each want the label and the sound, so a
  // result of 1 shows that a missing item is reported once and not at every use.
  const auto mentions = [&](const char* s) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(s) != std::string::npos; });
  };
  EXPECT_EQ(mentions("LifeText"), 1) << "logged once";
  EXPECT_EQ(mentions("'gameover'"), 1);
  EXPECT_EQ(mentions("'star1'"), 1);
  EXPECT_EQ(mentions("\"hit sound\""), 1);
}

}  // namespace
