// The stone boss stage: the intro warning, the attack loop at random intervals, the throws,
// weapon damage with the 2.5 s cool-down, the damage bar, the death and the boss's coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bosses/BossStone.h"
#include "bosses/StoneBossHealth.h"
#include "bosses/coinboss.h"
#include "engine/media/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "fixtures/bosses/BossHarness.h"

namespace {

using emberstone::BossStone;
using emberstone::StoneBossHealth;

class StoneStage : public bosstest::Stage {
 protected:
  void SetUp() override {
    load("stone.json");
    w.frame();  // the warning starts
  }
  ember::GameObject& boss() { return obj("StoneBoss"); }
  BossStone& driver() { return *boss().get<BossStone>(); }
  StoneBossHealth& health() { return *boss().get<StoneBossHealth>(); }
  void hit(const char* tag) { health().onTriggerEnter(weapon(tag)); }
  void endIntro() { seconds(3.5); }
  float fill() { return obj("Canvas/LifeFill").image->fill(); }
};

TEST_F(StoneStage, WarningThenBossAndWeaponsAreSwitchedOn) {
  EXPECT_EQ(plays("warning sound"), 1);
  seconds(3.5 - 2.0 / 60);  // not yet
  EXPECT_TRUE(obj("Canvas/Getready").activeSelf());
  EXPECT_FALSE(driver().enabled());
  EXPECT_FALSE(health().enabled());
  EXPECT_FALSE(obj("Weapons/Kunai").activeSelf());
  frames(2);
  EXPECT_FALSE(obj("Canvas/Getready").activeSelf());
  EXPECT_FALSE(obj("Canvas/WarningText").activeSelf());
  EXPECT_TRUE(driver().enabled());
  EXPECT_TRUE(health().enabled());
  frames(1);  // the weapon components act before their first frame
  EXPECT_TRUE(obj("Weapons/Kunai").activeSelf());
  EXPECT_TRUE(obj("Weapons1/KunaiButton").activeSelf());
  EXPECT_FALSE(obj("Weapons/Shuriken").activeSelf());
  EXPECT_EQ(std::count(w.log().lines().begin(), w.log().lines().end(), "weapon0"), 2);
  EXPECT_EQ(plays("warning sound"), 1);
}

TEST_F(StoneStage, AttacksEveryTwoToFiveSecondsAndThrowsAStoneEachTime) {
  endIntro();
  const double enabledAt = w.time().time();
  std::vector<double> requests;
  bool wasAttacking = false;
  for (int f = 0; f < 90 * bosstest::kPerSecond; ++f) {
    w.frame();
    const bool attacking = boss().animator->isInState("StoneAttack");
    if (attacking && !wasAttacking) requests.push_back(w.time().time());
    wasAttacking = attacking;
  }
  ASSERT_GE(requests.size(), 18u);  // 90 s at 2..5 s each
  ASSERT_LE(requests.size(), 45u);
  const double frame = 1.0 / bosstest::kPerSecond;
  double prev = enabledAt, shortest = 9, longest = 0;
  for (double t : requests) {
    // The loop starts the frame after the intro enables the driver.
    EXPECT_GE(t - prev, 2.0 - 1e-6);
    EXPECT_LE(t - prev, 5.0 + 2 * frame + 1e-6);
    shortest = std::min(shortest, t - prev), longest = std::max(longest, t - prev);
    prev = t;
  }
  EXPECT_GT(longest - shortest, 1.0);  // drawn, not fixed
  // Each attack clip throws once (its "Attack" event) and goes back to idle at its end; the
  // next request is at least 2 s away.
  seconds(1);
  EXPECT_EQ(plays("rocktrow"), static_cast<int>(requests.size()));
  EXPECT_TRUE(boss().animator->isInState("stoneboss"));
}

struct Throw {
  void (BossStone::*op)();
  const char* name;
  float xMin, xMax, yMin, yMax;
  bool sound;
};

TEST_F(StoneStage, ThrowsPushTheStoneOnceWithinTheirRanges) {
  const Throw throws[] = {{&BossStone::Attack, "Attack", -700, -300, 300, 700, true},
                          {&BossStone::Attack2, "Attack2", -500, -100, 0, 0, false},
                          {&BossStone::Attack3, "Attack3", -600, -200, 200, 400, false}};
  const float step = w.time().fixedDeltaTime();  // a continuous force acts for one step
  for (const Throw& t : throws) {
    SCOPED_TRACE(t.name);
    const int before = plays("rocktrow");
    float xLo = 1e9f, xHi = -1e9f;
    for (int i = 0; i < 40; ++i) {
      (driver().*t.op)();
      const auto stones = w.findAllWithTag("enemy");
      ASSERT_FALSE(stones.empty());
      ember::GameObject& s = *stones.back();
      EXPECT_EQ(s.transform.position().x, 6);
      EXPECT_EQ(s.transform.position().y, 1);
      EXPECT_EQ(s.transform.rotation(), 0);
      const ember::Vec2 v = s.body->velocity();  // mass 1: dv = F * step
      EXPECT_GE(v.x, t.xMin * step - 1e-3f);
      EXPECT_LE(v.x, t.xMax * step + 1e-3f);
      EXPECT_GE(v.y, t.yMin * step - 1e-3f);
      EXPECT_LE(v.y, t.yMax * step + 1e-3f);
      xLo = std::min(xLo, v.x), xHi = std::max(xHi, v.x);
      w.destroy(s);
      w.frame();
    }
    EXPECT_GT(xHi - xLo, (t.xMax - t.xMin) * step * 0.5f);  // spread over the range
    EXPECT_EQ(plays("rocktrow") - before, t.sound ? 40 : 0);
  }
}

struct Hit {
  const char* tag;
  int healthAfter;
};

TEST_F(StoneStage, AHitCostsTheWeaponTagsDamageAndTheBarShowsIt) {
  const Hit hits[] = {{"shoot", 14}, {"shoot2", 12}, {"shoot3", 10}, {"shoot4", 8},
                      {"enemy", 15}, {"Shoot", 15},  {"", 15}};
  endIntro();
  for (const Hit& h : hits) {
    SCOPED_TRACE(h.tag);
    health().health = 15;
    seconds(2.5);  // any earlier cool-down is over
    const int cues = plays("BossStoneHurt");
    hit(h.tag);
    frames(1);
    EXPECT_EQ(health().health, h.healthAfter);
    EXPECT_FLOAT_EQ(fill(), 1.0f - h.healthAfter / 15.0f);  // "shoot2": 1 - 12/15 = 0.2
    EXPECT_EQ(plays("BossStoneHurt") - cues, h.healthAfter < 15 ? 1 : 0);
    EXPECT_EQ(health().acceptsHits(), h.healthAfter == 15);
  }
}

TEST_F(StoneStage, HitsDuringTheCoolDownAreIgnored) {
  endIntro();
  hit("shoot");
  EXPECT_FLOAT_EQ(boss().sprite->tint.a, 0.3f);  // the flash starts at once
  seconds(2.5 - 2.0 / 60);
  hit("shoot4");
  EXPECT_EQ(health().health, 14);
  EXPECT_EQ(plays("BossStoneHurt"), 1);
  frames(2);
  hit("shoot4");
  EXPECT_EQ(health().health, 7);
  EXPECT_EQ(plays("BossStoneHurt"), 2);
}

TEST_F(StoneStage, FifteenSmallHitsOrThreeStrongOnesKill) {
  struct Case {
    const char* tag;
    int hitsToKill;
  };
  for (const Case c : {Case{"shoot", 15}, Case{"shoot4", 3}}) {
    SCOPED_TRACE(c.tag);
    std::string err;
    ASSERT_TRUE(w.loadSceneNow("stone.json", err)) << err;  // a fresh boss
    for (int i = 1; i <= c.hitsToKill; ++i) {
      seconds(2.5);
      hit(c.tag);
      EXPECT_EQ(boss().collider->enabled(), i < c.hitsToKill) << "hit " << i;
    }
    if (c.hitsToKill == 3) {
      EXPECT_EQ(health().health, -6);  // 1 left after two, then 7 more
    } else {
      EXPECT_EQ(health().health, 0);
    }
  }
}

TEST_F(StoneStage, TheKillingHitStopsTheBossAndFiveSecondsLaterTheCoinsAppear) {
  endIntro();
  health().health = 1;
  hit("shoot");
  EXPECT_FALSE(boss().collider->enabled());
  EXPECT_FALSE(driver().enabled());
  EXPECT_TRUE(boss().animator->isInState("StoneDead"));
  const int thrown = plays("rocktrow");
  // Paused for a while in the middle: the 5 s are game time.
  seconds(2);
  w.setTimeScale(0);
  seconds(10);
  EXPECT_TRUE(boss().activeSelf());
  w.setTimeScale(1);
  seconds(3 - 2.0 / 60);
  EXPECT_FLOAT_EQ(boss().sprite->tint.a, 0.3f);  // the flash was cut at its first step
  EXPECT_TRUE(boss().activeSelf());
  EXPECT_TRUE(obj("Cage").activeSelf());
  EXPECT_FALSE(obj("CoinBoss").activeSelf());
  frames(2);
  EXPECT_FALSE(obj("Cage").activeSelf());
  EXPECT_FALSE(boss().activeSelf());
  EXPECT_TRUE(obj("CoinBoss").activeSelf());
  EXPECT_EQ(plays("rocktrow"), thrown);  // no attack after the killing hit
}

TEST_F(StoneStage, AWeaponContactDuringTheWarningCountsButTheBarWaits) {
  // Delivered by the physics engine to the still disabled health component.
  ember::GameObject& kunai = weapon("shoot4");
  kunai.transform.setPosition({7, 0, 0});
  kunai.body = std::make_unique<ember::Body>();
  kunai.body->setGravityScale(0);
  kunai.collider = std::make_unique<ember::BoxCollider>();
  kunai.collider->size = {0.5f, 0.5f};
  kunai.collider->isTrigger = true;
  w.physics().attach(kunai);
  seconds(0.5);
  EXPECT_FALSE(health().enabled());
  EXPECT_EQ(health().health, 8);
  EXPECT_EQ(fill(), 0);
  w.destroy(kunai);
  endIntro();
  EXPECT_NEAR(fill(), 1 - 8 / 15.0f, 1e-6);
}

TEST_F(StoneStage, AMissingThrowPointIsLoggedOnceAndNothingIsThrown) {
  driver().attackInstantiate = {};
  driver().Attack();
  driver().Attack3();
  frames(1);
  EXPECT_TRUE(w.findAllWithTag("enemy").empty());
  const auto& l = w.log().lines();
  EXPECT_EQ(std::count_if(l.begin(), l.end(),
                          [](const std::string& s) {
                            return s.find("spawn point 'attackInstantiate'") != std::string::npos;
                          }),
            1);
  EXPECT_EQ(plays("rocktrow"), 1);  // the cue still sounds
}

// --- the boss's coins

class BossCoins : public bosstest::Stage {
 protected:
  void SetUp() override { load("coins.json"); }
  int shown(char set) {
    int n = 0;
    for (char i = '1'; i <= '5'; ++i)
      n += obj(std::string("Coins/") + set + i).activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(BossCoins, ShownOnlyWhenTheHealthReadAtTheStartIsSpent) {
  obj("SpentHolder").setActive(true);
  frames(2);
  EXPECT_EQ(shown('A'), 5);
  obj("Coins/A3").setActive(false);
  frames(1);
  EXPECT_EQ(shown('A'), 5);  // activated every frame

  obj("FullHolder").setActive(true);
  frames(2);
  EXPECT_EQ(emberstone::coinboss::healthboss(w), 15);    // one value for every holder
  obj("FullHolder").get<StoneBossHealth>()->health = 0;  // never read again
  seconds(2);
  EXPECT_EQ(shown('B'), 0);
}

TEST_F(BossCoins, TheHealthReadLastLivesForTheRun) {
  obj("FullHolder").setActive(true);
  frames(2);
  std::string err;
  ASSERT_TRUE(w.loadSceneNow("coins.json", err)) << err;
  obj("BareHolder").setActive(true);  // no boss health beside it: nothing read
  frames(2);
  EXPECT_EQ(shown('C'), 0);  // still the 15 of the earlier scene
  EXPECT_TRUE(logged("no StoneBossHealth"));
}

}  // namespace
