// The wizard boss stage: the intro, the attack chosen by health, the three attacks the driver
// makes, weapon damage with the 3 s cool-down, the damage bar, and the death.
#include <gtest/gtest.h>

#include <string>

#include "bosses/BossWizard.h"
#include "bosses/WizardAttacks.h"
#include "bosses/bosswizardhealth.h"
#include "engine/media/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "fixtures/bosses/BossHarness.h"

namespace {

using emberstone::BossWizard;
using emberstone::bosswizardhealth;

// Plays the wizard boss scene frame by frame and checks what the driver and the health component
// do to the scene's objects, animator and sounds. The set-up stops one frame into the warning,
// with both components still disabled. Tests of the fight first run past the intro with endIntro,
// while the tests of single attacks stay in the warning and call the driver directly. A hit goes
// straight to the health component's trigger handler, without the physics engine, so its moment is
// exact to the frame. The health it leaves is copied by the driver each frame and selects the next
// attack.
class WizardStage : public bosstest::Stage {
 protected:
  void SetUp() override {
    load("wizard.json");
    w.frame();  // the warning starts
  }
  ember::GameObject& boss() { return obj("BossWizard"); }
  BossWizard& driver() { return *boss().get<BossWizard>(); }
  bosswizardhealth& health() { return *boss().get<bosswizardhealth>(); }
  void hit(const char* tag) { health().onTriggerEnter(weapon(tag)); }
  void endIntro() { seconds(3.5); }
  float fill() { return obj("Canvas/LifeFill").image->fill(); }
  // The state asked for by the next turn of the attack loop ("" when none within 6 s).
  std::string nextAttack() {
    // Starting from idle keeps a state left by an earlier attack or hit, such as "WizardHurt",
    // from being returned as the answer. The search window must outlast the loop's longest wait,
    // or a fighting boss would read as "".
    boss().animator->play("WizardIdle");
    for (int f = 0; f < 6 * bosstest::kPerSecond; ++f) {
      w.frame();
      const std::string& s = boss().animator->stateName();
      if (s != "WizardIdle") return s;
    }
    return "";
  }
  std::vector<ember::GameObject*> copies(const std::string& name) {
    std::vector<ember::GameObject*> out;
    // The result keeps scene order, which the volley test relies on to pair each fireball with its
    // row of ranges.
    for (ember::GameObject* o : w.sceneOrder())
      if (o->name() == name && !o->destroyed()) out.push_back(o);
    return out;
  }
};

TEST_F(WizardStage, WarningThenBossAndWeaponsAreSwitchedOn) {
  EXPECT_EQ(plays("warning sound"), 1);
  seconds(3.5 - 2.0 / 60);
  EXPECT_FALSE(driver().enabled());
  EXPECT_FALSE(health().enabled());
  EXPECT_TRUE(obj("Canvas/WarningText").activeSelf());
  // Two frames cross the 3.5 s mark; the third gives the newly enabled components a frame to
  // switch on the weapon and copy the health.
  frames(3);
  EXPECT_FALSE(obj("Canvas/Getready").activeSelf());
  EXPECT_FALSE(obj("Canvas/WarningText").activeSelf());
  EXPECT_TRUE(driver().enabled());
  EXPECT_TRUE(health().enabled());
  EXPECT_TRUE(obj("Weapons/Kunai").activeSelf());
  EXPECT_EQ(driver().bossHealth(), 25);
}

TEST_F(WizardStage, TheAttackFollowsTheHealthCopiedInTheLatestFrame) {
  struct Case {
    int health;
    const char* attack;
  };
  // The rows sit on both sides of each threshold: above 15 the first attack, 11 to 15 the second,
  // 1 to 10 the third, and none at 0 or below.
  const Case cases[] = {{25, "WizardAttack1"},
                        {16, "WizardAttack1"},
                        {15, "WizardAttack2"},
                        {11, "WizardAttack2"},
                        {10, "WizardAttack3"},
                        {1, "WizardAttack3"},
                        {0, ""},
                        {-4, ""}};
  endIntro();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    health().health = c.health;
    EXPECT_EQ(nextAttack(), c.attack);
  }
  // The copy follows the health even while the game is paused.
  health().health = 12;
  w.setTimeScale(0);
  frames(1);
  EXPECT_EQ(driver().bossHealth(), 12);
}

TEST_F(WizardStage, AStrongHitSkipsAState) {
  endIntro();
  // 17 lies in the first attack's range; "shoot4" takes 7, and the resulting 10 is already in the
  // third's, so the second is never seen.
  health().health = 17;
  hit("shoot4");
  EXPECT_EQ(health().health, 10);
  EXPECT_EQ(nextAttack(), "WizardAttack3");
}

TEST_F(WizardStage, AHitCostsTheWeaponTagsDamageAndTheBarShowsIt) {
  struct Hit {
    const char* tag;
    int healthAfter;
  };
  const Hit hits[] = {{"shoot", 24},  {"shoot2", 22}, {"shoot3", 20},
                      {"shoot4", 18}, {"enemy", 25},  {"shoot1", 25}};
  endIntro();
  driver().DeactivateBossScript();  // no attack animation in the way
  for (const Hit& h : hits) {
    SCOPED_TRACE(h.tag);
    health().health = 25;
    // Outlasts the cool-down begun by the previous row's hit, which would otherwise swallow this
    // one.
    seconds(3);
    // Clears the previous row's "WizardHurt", so the state check below can only see this row's
    // hit.
    boss().animator->play("WizardIdle");
    const int cues = plays("bosswizardhurt");
    hit(h.tag);
    frames(1);
    const bool counted = h.healthAfter < 25;
    EXPECT_EQ(health().health, h.healthAfter);
    EXPECT_FLOAT_EQ(fill(), 1.0f - h.healthAfter / 25.0f);  // "shoot4": 1 - 18/25 = 0.28
    EXPECT_EQ(plays("bosswizardhurt") - cues, counted ? 1 : 0);
    EXPECT_EQ(boss().animator->isInState("WizardHurt"), counted);
  }
}

TEST_F(WizardStage, HitsDuringTheThreeSecondCoolDownAreIgnored) {
  endIntro();
  driver().DeactivateBossScript();
  hit("shoot2");
  EXPECT_FLOAT_EQ(boss().sprite->tint.a, 0.3f);
  // Two frames short of the cool-down's end: this "shoot4" must leave 25 - 3 = 22, while the one
  // two frames later brings 22 - 7 = 15.
  seconds(3 - 2.0 / 60);
  boss().animator->play("WizardIdle");
  hit("shoot4");
  EXPECT_EQ(health().health, 22);
  EXPECT_EQ(plays("bosswizardhurt"), 1);
  EXPECT_TRUE(boss().animator->isInState("WizardIdle"));
  frames(2);
  hit("shoot4");
  EXPECT_EQ(health().health, 15);
  EXPECT_EQ(plays("bosswizardhurt"), 2);
}

TEST_F(WizardStage, TheKillingHitPlaysHurtThenDieAndFiveSecondsLaterTheCoinsAppear) {
  endIntro();
  // "shoot3" takes 5, so the health ends at -2: passing below zero has to kill just as reaching it
  // does.
  health().health = 3;
  // Both states are entered within the one call, so the current state alone would show only the
  // last; the entry count reveals the first.
  const uint32_t entries = boss().animator->entries_;
  hit("shoot3");
  EXPECT_EQ(boss().animator->entries_ - entries, 2u);  // "WizardHurt", then "WizardDie"
  EXPECT_TRUE(boss().animator->isInState("WizardDie"));
  EXPECT_FALSE(boss().collider->enabled());
  EXPECT_FALSE(driver().enabled());
  const int volleys = plays("bosswizard1");
  seconds(5 - 2.0 / 60);
  EXPECT_FLOAT_EQ(boss().sprite->tint.a, 0.3f);
  EXPECT_TRUE(boss().activeSelf());
  EXPECT_FALSE(obj("CoinBoss").activeSelf());
  frames(2);
  EXPECT_FALSE(obj("Cage").activeSelf());
  EXPECT_FALSE(boss().activeSelf());
  EXPECT_TRUE(obj("CoinBoss").activeSelf());
  EXPECT_EQ(plays("bosswizard1"), volleys);  // the loop was stopped
}

TEST_F(WizardStage, AHitStillCountsWhenTheBossCannotBeFoundByName) {
  endIntro();
  bosswizardhealth& h = health();
  // The health reference is taken before the renaming because health() itself finds the boss by
  // its old name.
  boss().setName("Wizard");  // the hurt animation is looked up by the name "BossWizard"
  h.onTriggerEnter(weapon("shoot"));
  EXPECT_EQ(h.health, 24);
  EXPECT_EQ(plays("bosswizardhurt"), 1);
  EXPECT_TRUE(logged("no active object named 'BossWizard'"));
}

TEST_F(WizardStage, TheVolleyIsFourFireballsEachWithItsOwnPush) {
  struct Range {
    float xMin, xMax, yMin, yMax;
  };
  // One row per fireball in the order they are made, so reordering either side breaks the match.
  // The third has no vertical push at all.
  const Range rows[] = {
      {-700, -50, 200, 500}, {-700, -300, 300, 700}, {-500, -100, 0, 0}, {-600, -200, 200, 400}};
  const float step = w.time().fixedDeltaTime();  // mass 1: dv = F * step
  for (int volley = 0; volley < 20; ++volley) {
    // The intro has not ended, so the driver's own loop is not running and cannot add fireballs to
    // the count.
    driver().Attack1();
    // No frame runs between the attack and these checks, since a fireball turns itself in its
    // first frame and the rotation would no longer be 0.
    const auto fire = copies("WizardFire");
    ASSERT_EQ(fire.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(fire[i]->transform.position().x, 6);
      EXPECT_EQ(fire[i]->transform.position().y, 1);
      EXPECT_EQ(fire[i]->transform.rotation(), 0);
      const ember::Vec2 v = fire[i]->body->velocity();
      EXPECT_GE(v.x, rows[i].xMin * step - 1e-3f);
      EXPECT_LE(v.x, rows[i].xMax * step + 1e-3f);
      EXPECT_GE(v.y, rows[i].yMin * step - 1e-3f);
      EXPECT_LE(v.y, rows[i].yMax * step + 1e-3f);
      // Removing the fireballs and running a frame lets the next volley be counted from none.
      w.destroy(*fire[i]);
    }
    w.frame();
  }
  EXPECT_EQ(plays("bosswizard1"), 20);
}

TEST_F(WizardStage, TheMeteorsSpeedFollowsTheBossesFacing) {
  struct Case {
    float scaleX, speed;
  };
  // The speed is -5 times the boss's horizontal scale: a mirrored boss (-1) gives 5, and a doubled
  // one gives -10, so size counts as well as sign.
  for (const Case c : {Case{1, -5}, Case{-1, 5}, Case{2, -10}}) {
    SCOPED_TRACE(c.scaleX);
    boss().transform.setLocalScale({c.scaleX, 1, 1});
    driver().Attack2();
    const auto meteors = copies("WizardMeteor");
    ASSERT_EQ(meteors.size(), 1u);
    EXPECT_EQ(meteors[0]->get<emberstone::wizardmeteor>()->Speed(), c.speed);
    EXPECT_EQ(meteors[0]->transform.position().x, 6);  // until its first frame
    EXPECT_EQ(meteors[0]->transform.position().y, 3);
    w.destroy(*meteors[0]);
    w.frame();
  }
  EXPECT_EQ(plays("bosswizard2"), 3);
}

TEST_F(WizardStage, ThePillarRisesAtItsPointTurnedAsTheBossIs) {
  driver().Attack3();
  const auto pillars = copies("WizardPillar");
  ASSERT_EQ(pillars.size(), 1u);
  // Holds only before the pillar's first frame, in which it moves to a random x.
  EXPECT_EQ(pillars[0]->transform.position().x, 2);
  EXPECT_EQ(pillars[0]->transform.position().y, -2);
  EXPECT_FLOAT_EQ(pillars[0]->transform.rotation(), 10);
  EXPECT_EQ(plays("bosswizard3"), 1);
}

}  // namespace
