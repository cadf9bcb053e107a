// Thrown weapons: direction from the thrower, speed, spin, lifetime, the strike on an "enemy".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/SceneCatalogue.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "hazards/Hazards.h"
#include "weapons/ThrownWeapon.h"

namespace {

const std::string kDir = std::string(EMBER_TEST_DIR) + "/fixtures/weapons";

void load(ember::Engine& w, const std::string& file) {
  std::string err;
  w.scenes().add("Fixture", kDir + "/" + file);
  ASSERT_TRUE(w.loadSceneNow("Fixture", err)) << err;
  w.frame();
}

class Thrown : public ::testing::Test {
 protected:
  void SetUp() override { load(w, "throwers.json"); }
  // A projectile made the way the firing component makes it; its start comes next frame.
  ember::GameObject& throwCopy(const char* tmpl) {
    const ember::GameObject* t = w.objects().findTemplate(tmpl);
    EXPECT_NE(t, nullptr) << tmpl;
    return w.instantiate(*t, {0, 0, 0}, 0);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame();
  }
  ember::Engine w{{"", "", 1}};
};

struct Variant {
  const char* name;
  float velocityX;   // thrower "Player" faces right, "Player2" faces left
  float scaleX;      // the sprite's x scale while flying (mirrored when flying left)
  float spinPerSec;  // degrees per second in that direction
  double lifetime;
};
// The second ninja faces left in the fixture, so its variants fly left.
const Variant kVariants[] = {
    {"kunaishoot", 5, 0.5f, 0, 1.5},    {"kunaishoot2", -5, -0.5f, 0, 1.5},
    {"shurikenshoot", 6, 1, -500, 2.5}, {"shurikenshoot2", -6, -1, -500, 2.5},
    {"fumashoot", 8, 1, -300, 2.3},     {"fumashoot2", -8, -1, -300, 5.0},
    {"katanashoot", 1, 1, 0, 0.7},      {"katanashoot2", -1, -1, 0, 0.7},
};

TEST_F(Thrown, EachVariantFliesSpinsAndIsDestroyedAtItsLifetime) {
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    ember::GameObject& p = throwCopy(v.name);
    const ember::ObjectId id = p.id();
    w.frame();  // start and first steering step
    ASSERT_NE(p.body, nullptr);
    EXPECT_FLOAT_EQ(p.body->velocity().x, v.velocityX);
    EXPECT_FLOAT_EQ(p.transform.localScale().x, v.scaleX);
    EXPECT_NEAR(p.transform.localRotation(), v.spinPerSec / 60.0f, 1e-4);
    // Gone at the end of the frame in which the lifetime has passed since its start frame.
    const int life = static_cast<int>(std::lround(v.lifetime * 60));
    frames(life - 1);
    ASSERT_NE(w.get(id), nullptr) << "destroyed early";
    EXPECT_TRUE(p.activeSelf());
    w.frame();
    EXPECT_EQ(w.get(id), nullptr) << "not destroyed at its lifetime";
  }
}

TEST_F(Thrown, FirstNinjaFacingLeftThrowsLeftMirroredAndFumaTurnsCounterClockwise) {
  w.find("Player")->transform.setLocalScale({-1, 1, 1});
  ember::GameObject& k = throwCopy("kunaishoot");
  ember::GameObject& f = throwCopy("fumashoot");
  w.frame();
  EXPECT_FLOAT_EQ(k.body->velocity().x, -5);
  EXPECT_FLOAT_EQ(k.transform.localScale().x, -0.5f);
  EXPECT_FLOAT_EQ(f.body->velocity().x, -8);
  EXPECT_NEAR(f.transform.localRotation(), 300.0f / 60, 1e-4);
}

TEST_F(Thrown, TurningTheNinjaAfterTheThrowChangesNothingInFlight) {
  ember::GameObject& k = throwCopy("kunaishoot");
  w.frame();
  w.find("Player")->transform.setLocalScale({-1, 1, 1});
  frames(10);
  EXPECT_FLOAT_EQ(k.body->velocity().x, 5);
  EXPECT_FLOAT_EQ(k.transform.localScale().x, 0.5f);
}

TEST_F(Thrown, VerticalVelocityIsLeftToPhysics) {
  ember::GameObject& k = throwCopy("kunaishoot");
  w.frame();
  k.body->setVelocity({0, -2});
  w.frame();
  EXPECT_FLOAT_EQ(k.body->velocity().x, 5);
  EXPECT_FLOAT_EQ(k.body->velocity().y, -2);
}

TEST_F(Thrown, StrikingAnEnemyStopsSteeringAndDeactivatesATenthLater) {
  ember::GameObject& s = throwCopy("shurikenshoot");
  const ember::ObjectId id = s.id();
  w.frame();
  auto* comp = s.get<emberstone::ThrownWeapon>();
  comp->onTriggerEnter(*w.find("Scenery"));  // other tags are ignored
  w.frame();
  EXPECT_FLOAT_EQ(s.body->velocity().x, 6);

  comp->onTriggerEnter(*w.find("Hazard"));
  s.body->setVelocity({1, 1});  // whatever it has now it keeps: no more steering or spin
  const float rot = s.transform.localRotation();
  frames(5);
  EXPECT_TRUE(s.activeSelf());
  EXPECT_EQ(s.body->velocity(), (ember::Vec2{1, 1}));
  EXPECT_FLOAT_EQ(s.transform.localRotation(), rot);
  comp->onTriggerEnter(*w.find("Hazard"));  // a second hazard in those 0.1 s: same outcome
  w.frame();                                // 0.1 s after the first strike
  EXPECT_FALSE(s.activeSelf());
  // Out of play, and still freed at the end of its lifetime (2.5 s after its start).
  frames(150 - 7 - 1);  // 7 frames since the start so far
  ASSERT_NE(w.get(id), nullptr);
  w.frame();
  EXPECT_EQ(w.get(id), nullptr);
}

TEST_F(Thrown, KunaiStruckAt1_45sIsDestroyedByItsLifetimeBeforeItsDeactivation) {
  ember::GameObject& k = throwCopy("kunaishoot");
  const ember::ObjectId id = k.id();
  w.frame();   // start: t = 0
  frames(87);  // t = 1.45 s
  k.get<emberstone::ThrownWeapon>()->onTriggerEnter(*w.find("Hazard"));
  frames(2);  // t = 1.483 s
  ASSERT_NE(w.get(id), nullptr);
  EXPECT_TRUE(k.activeSelf());
  w.frame();  // t = 1.5 s
  EXPECT_EQ(w.get(id), nullptr);
}

TEST_F(Thrown, AtTimeScaleZeroAProjectileNeitherSpinsNorAges) {
  ember::GameObject& s = throwCopy("shurikenshoot");
  const ember::ObjectId id = s.id();
  w.frame();
  const float rot = s.transform.localRotation();
  w.setTimeScale(0);
  frames(600);
  EXPECT_FLOAT_EQ(s.transform.localRotation(), rot);
  ASSERT_NE(w.get(id), nullptr);
  EXPECT_TRUE(s.activeSelf());
  w.setTimeScale(1);
  frames(149);
  ASSERT_NE(w.get(id), nullptr);
  w.frame();
  EXPECT_EQ(w.get(id), nullptr);
}

TEST_F(Thrown, AMissingThrowerIsLoggedOnceAndTheProjectileStandsStill) {
  w.find("Player")->setActive(false);
  const size_t before = w.log().lines().size();
  ember::GameObject& a = throwCopy("kunaishoot");
  ember::GameObject& b = throwCopy("kunaishoot");
  const ember::ObjectId id = a.id();
  w.frame();
  EXPECT_EQ(w.log().lines().size(), before + 1);
  EXPECT_EQ(a.body->velocity(), (ember::Vec2{0, 0}));
  EXPECT_EQ(b.body->velocity(), (ember::Vec2{0, 0}));
  frames(90);
  EXPECT_EQ(w.get(id), nullptr);  // its lifetime still ends it
}

TEST(ThrownContact, AKunaiFliesIntoAStoneAndBothReact) {
  ember::Engine w({"", "", 1});
  load(w, "contact.json");
  if (::testing::Test::HasFatalFailure()) return;
  ember::GameObject& k = w.instantiate(*w.objects().findTemplate("KunaiShot"), {0, 0, 0}, 0);
  w.frame();
  w.frame();
  w.frame();
  ASSERT_NE(k.transform.position().x, 0.0f) << "the kunai does not fly";
  auto* stone = w.find("Stone")->get<emberstone::stone>();
  for (int i = 0; i < 60 && stone->health == 5; ++i) w.frame();
  EXPECT_EQ(stone->health, 4);  // one "shoot" hit
  EXPECT_TRUE(k.activeSelf());
  for (int i = 0; i < 6; ++i) w.frame();
  EXPECT_FALSE(k.activeSelf());  // 0.1 s after the strike
}

}  // namespace
