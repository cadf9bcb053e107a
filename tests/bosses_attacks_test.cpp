// The wizard's attack objects: the fireball's turn, damage and lifetime; the meteor's random
// place, its own vertical travel, physics from 3 s and end at 8 s; the pillar's place, its
// collider from 1 s and end at 3 s; and all of them frozen while the game is paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bosses/WizardAttacks.h"
#include "engine/physics/Physics.h"
#include "engine/scene/TypeRegistry.h"
#include "fixtures/bosses/BossHarness.h"
#include "support/Probe.h"

namespace {

using emberstone::wizardmeteor;

class WizardAttacks : public bosstest::Stage {
 protected:
  void SetUp() override {
    load("wizard.json");
    obj("Warning").setActive(false);  // the boss stays asleep
  }
  // A copy as the boss makes it; `at` is the spawn point.
  ember::GameObject& spawn(const std::string& tmpl, ember::Vec3 at, float rot = 0) {
    const ember::GameObject* t = w.objects().findTemplate(tmpl);
    EXPECT_NE(t, nullptr) << tmpl;
    return w.instantiate(*t, at, rot);
  }
  bool alive(ember::ObjectId id) { return w.get(id) != nullptr; }
  int health(ember::GameObject& o) { return o.get<emberstone::Hazard>()->health; }
};

TEST_F(WizardAttacks, FireballTurnsAndEndsAfterSixSeconds) {
  ember::GameObject& f = spawn("WizardFire", {6, 1, 0});
  const ember::ObjectId id = f.id();
  w.frame();
  EXPECT_FLOAT_EQ(std::fmod(f.transform.rotation() + 360.0f, 360.0f), 300.0f);
  seconds(6 - 2.0 / 60);
  EXPECT_TRUE(alive(id));
  frames(2);
  EXPECT_FALSE(alive(id));
  EXPECT_EQ(plays("explosion sound"), 0);  // running out is silent
}

TEST_F(WizardAttacks, FireballAndMeteorTakeWeaponDamageWithATenthOfASecondCoolDown) {
  struct Case {
    const char* tmpl;
    const char* tag;
    int hitsToBreak;
  };
  const Case cases[] = {{"WizardFire", "shoot4", 1},
                        {"WizardFire", "shoot", 7},
                        {"WizardFire", "shoot2", 3},
                        {"WizardMeteor", "shoot", 5},
                        {"WizardMeteor", "shoot3", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tmpl) + " by " + c.tag);
    ember::GameObject& h = spawn(c.tmpl, {0, 0, 0});
    const ember::ObjectId id = h.id();
    w.frame();
    const int booms = plays("explosion sound");
    for (int i = 1; i <= c.hitsToBreak; ++i) {
      ASSERT_TRUE(alive(id)) << "hit " << i;
      h.get<emberstone::Hazard>()->onTriggerEnter(weapon(c.tag));
      if (i < c.hitsToBreak) {
        const int left = health(h);
        h.get<emberstone::Hazard>()->onTriggerEnter(weapon(c.tag));  // inside the cool-down
        EXPECT_EQ(health(h), left);
        frames(6);  // 0.1 s
      }
    }
    w.frame();
    EXPECT_FALSE(alive(id));
    EXPECT_EQ(plays("explosion sound") - booms, 1);
  }
}

TEST_F(WizardAttacks, MeteorTravelsAtItsSpeedFromARandomPlaceAndComesUnderPhysicsAtThreeSeconds) {
  struct Case {
    float speed;  // as the boss leaves it; 5 when never set
    bool set;
  };
  for (const Case c : {Case{-5, true}, Case{5, false}, Case{-10, true}}) {
    SCOPED_TRACE(c.speed);
    ember::GameObject& m = spawn("WizardMeteor", {6, 3, 0});
    if (c.set) m.get<wizardmeteor>()->Speed(c.speed);
    const ember::ObjectId id = m.id();
    w.frame();
    const ember::Vec3 start = m.transform.position();
    EXPECT_GE(start.x, -7);
    EXPECT_LE(start.x, 7);
    EXPECT_GE(start.y, 3 - std::abs(c.speed) / 60 - 1e-4);  // a first frame of travel
    EXPECT_LE(start.y, 6 + std::abs(c.speed) / 60 + 1e-4);
    EXPECT_EQ(start.z, 1);
    EXPECT_FLOAT_EQ(std::fmod(m.transform.rotation() + 360.0f, 360.0f), 180.0f);
    EXPECT_FALSE(m.body->simulated());

    seconds(2);  // own travel only
    EXPECT_NEAR(m.transform.position().y - start.y, c.speed * 2, 1e-3);
    EXPECT_EQ(m.transform.position().x, start.x);

    w.setTimeScale(0);  // paused: still, and the timers wait
    seconds(5);
    EXPECT_NEAR(m.transform.position().y - start.y, c.speed * 2, 1e-3);
    EXPECT_FALSE(m.body->simulated());
    w.setTimeScale(1);

    seconds(1);
    EXPECT_TRUE(m.body->simulated());  // from 3 s on gravity pulls as well
    const float before = m.transform.position().y;
    seconds(1);
    EXPECT_LT(m.transform.position().y - before, c.speed * 1 + 1e-3);
    seconds(4 - 2.0 / 60);
    EXPECT_TRUE(alive(id));
    frames(2);
    EXPECT_FALSE(alive(id));
  }
}

TEST_F(WizardAttacks, PillarStandsAtARandomXAndHarmsFromOneSecondUntilItGoesAtThree) {
  for (int i = 0; i < 12; ++i) {
    ember::GameObject& p = spawn("WizardPillar", {2, -2, 0}, 10);
    const ember::ObjectId id = p.id();
    w.setTimeScale(0);  // created during a pause: the timers start with the first running frame
    seconds(2);
    EXPECT_FALSE(p.collider->enabled());
    w.setTimeScale(1);
    w.frame();
    const ember::Vec3 at = p.transform.position();
    EXPECT_GE(at.x, -6.5f - 0.5f);  // kecepatan 0.5 is taken off the drawn x
    EXPECT_LE(at.x, 9.0f - 0.5f);
    EXPECT_EQ(at.y, -2);
    EXPECT_EQ(at.z, 1);
    seconds(1 - 2.0 / 60);
    EXPECT_FALSE(p.collider->enabled());
    frames(2);
    EXPECT_TRUE(p.collider->enabled());
    EXPECT_EQ(p.transform.position().x, at.x);
    seconds(2 - 2.0 / 60);
    EXPECT_TRUE(alive(id));
    frames(2);
    EXPECT_FALSE(alive(id));
  }
}

TEST_F(WizardAttacks, ANinjaStandingInThePillarIsTouchedOnlyOnceItsColliderIsOn) {
  ember::GameObject& p = spawn("WizardPillar", {2, -2, 0});
  w.frame();  // the pillar takes its place
  // A ninja-like body right inside it, reported through the physics engine.
  ember::GameObject& ninja = w.createObject("Ninja");
  ninja.transform.setPosition(p.transform.position());
  ninja.body = std::make_unique<ember::Body>();
  ninja.body->setGravityScale(0);
  ninja.collider = std::make_unique<ember::BoxCollider>();
  ninja.collider->size = {0.5f, 0.5f};
  ninja.addComponent(ember::TypeRegistry::global().create("Probe"));
  w.physics().attach(ninja);
  auto& calls = testing_support::probeCalls();
  calls.clear();
  auto touched = [&] {
    return std::count(calls.begin(), calls.end(), "Ninja:trigger:WizardPillar");
  };
  seconds(1 - 3.0 / 60);
  EXPECT_EQ(touched(), 0);
  seconds(0.5);
  EXPECT_EQ(touched(), 1);
}

}  // namespace
