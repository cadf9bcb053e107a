// Destructible hazards: damage by weapon tag, cool-down, hurt flash, breaking, lifetimes, the
// fireball's splash, and the per-frame travel that only runs at time scale exactly 1.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/content/SceneCatalogue.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Engine.h"
#include "hazards/Hazards.h"
#include "support/WorldHarness.h"

namespace {

using emberstone::Hazard;

// Spawns hazards from a fixture scene, touches them by calling their trigger handler directly, and
// steps the world frame by frame to see what the touch or the passing time did. Sounds, log lines
// and objects pile up within one test, so a test that counts them in a loop compares against an
// earlier reading. A hazard that may break is looked up by id after the next frame, because a
// reference to it may no longer hold then. Times are counted in frames of a sixtieth of a second.
const std::string kDir = std::string(EMBER_TEST_DIR) + "/fixtures/hazards";

class Hazards : public ::testing::Test, public testing_support::WorldHarness {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(w.animation().loadControllers(kDir + "/anim", err)) << err;
    w.scenes().add("Fixture", kDir + "/hazards.json");
    ASSERT_TRUE(w.loadSceneNow("Fixture", err)) << err;
    w.frame();
  }
  ember::GameObject& spawn(const std::string& tmpl, ember::Vec3 at = {0, 0, 0}) {
    const ember::GameObject* t = w.objects().findTemplate(tmpl);
    EXPECT_NE(t, nullptr) << tmpl;
    return w.instantiate(*t, at, 0);
  }
  // Something that touches a hazard: a thrown weapon is known by its tag alone.
  ember::GameObject& toucher(const std::string& tag, const std::string& name = "Weapon") {
    ember::GameObject& o = w.createObject(name);
    o.setTag(tag);
    return o;
  }
  // Adds up repeat rather than counting records, since one record can stand for several plays of a
  // cue. The total runs from the start of the test, so a loop has to subtract an earlier reading.
  int plays(const std::string& cue) {
    int n = 0;
    for (auto& r : w.audio().records())
      if (r.cue == cue && r.action == "play") n += static_cast<int>(r.repeat);
    return n;
  }
};

struct Member {
  const char* tmpl;
  int health;
  bool explodes;
};
const Member kMembers[] = {
    {"ArrowHazard", 1, true},     {"BlockHazard", 5, true},  {"FireHazard", 3, true},
    {"FireballHazard", 3, true},  {"KunaiHazard", 1, false}, {"MeteorHazard", 3, true},
    {"ShurikenHazard", 1, false}, {"StoneHazard", 5, true},
};
struct TagDamage {
  const char* tag;
  int damage;
};
// The zero rows pin an exact match: a capital letter, a number past the last weapon or an empty
// tag costs no health.
const TagDamage kTags[] = {{"shoot", 1}, {"shoot2", 3}, {"shoot3", 5}, {"shoot4", 7},
                           {"enemy", 0}, {"Shoot", 0},  {"shoot5", 0}, {"", 0}};

TEST_F(Hazards, OneHitCostsTheWeaponTagsDamageAndBreaksAtZero) {
  for (const Member& m : kMembers) {
    for (const TagDamage& t : kTags) {
      SCOPED_TRACE(std::string(m.tmpl) + " hit by '" + t.tag + "'");
      ember::GameObject& h = spawn(m.tmpl);
      const ember::ObjectId id = h.id();
      w.frame();
      auto* hz = h.get<Hazard>();
      ASSERT_NE(hz, nullptr);
      EXPECT_EQ(hz->health, m.health);  // the member's default
      const int explosions = plays("explosion sound");
      hz->onTriggerEnter(toucher(t.tag));
      EXPECT_EQ(hz->health, m.health - t.damage);
      // FireHazard with 3 health shows both sides: shoot leaves 3 - 1 = 2 and it stays, shoot2
      // leaves 3 - 3 = 0 and it breaks with one explosion.
      const bool breaks = t.damage > 0 && m.health - t.damage <= 0;
      EXPECT_EQ(plays("explosion sound") - explosions, breaks && m.explodes ? 1 : 0);
      EXPECT_EQ(h.sprite->tint.a, t.damage > 0 ? 0.3f : 1.0f);  // the flash, only for a hit
      w.frame();
      EXPECT_EQ(w.get(id) == nullptr, breaks);
      if (w.get(id)) w.destroy(h);
      w.frame();
    }
  }
}

TEST_F(Hazards, ABlockTakesFiveSpacedHitsAndIgnoresOneWithinTheCoolDown) {
  ember::GameObject& h = spawn("BlockHazard");
  const ember::ObjectId id = h.id();
  w.frame();
  auto* b = h.get<Hazard>();
  ember::GameObject& kunai = toucher("shoot");
  b->onTriggerEnter(kunai);
  frames(5);  // 0.083 s: still cooling down
  // The ignored touch must not restart the cool-down: it comes five frames after the first hit,
  // and the next hit counts one frame later.
  b->onTriggerEnter(kunai);
  EXPECT_EQ(b->health, 4);
  w.frame();  // 0.1 s
  // Hits 2 to 5 leave 3, 2, 1 and 0. The six frames after each one are just the 0.1 s cool-down,
  // so a longer cool-down would make a hit go missing.
  for (int hit = 2; hit <= 5; ++hit) {
    b->onTriggerEnter(kunai);
    EXPECT_EQ(b->health, 5 - hit);
    frames(6);
    if (hit < 5) {
      ASSERT_NE(w.get(id), nullptr) << "hit " << hit;
    }
  }
  EXPECT_EQ(w.get(id), nullptr);
  EXPECT_EQ(plays("explosion sound"), 1);
}

TEST_F(Hazards, AShoot4HitDestroysABlockAtOnceLeavingHealthMinusTwo) {
  ember::GameObject& h = spawn("BlockHazard");
  const ember::ObjectId id = h.id();
  w.frame();
  auto* b = h.get<Hazard>();
  b->onTriggerEnter(toucher("shoot4"));
  // Health is not clamped at zero: 5 - 7 gives -2, and a second hit that counted would give -9.
  EXPECT_EQ(b->health, -2);
  b->onTriggerEnter(toucher("shoot4"));  // the same frame: cooling down, nothing more
  EXPECT_EQ(b->health, -2);
  EXPECT_EQ(plays("explosion sound"), 1);
  w.frame();
  EXPECT_EQ(w.get(id), nullptr);
}

TEST_F(Hazards, HurtFlashAlternatesEveryTenthOfASecond) {
  ember::GameObject& h = spawn("StoneHazard");
  w.frame();
  h.get<Hazard>()->onTriggerEnter(toucher("shoot"));
  // Sampled at 0, 0.1, 0.2, 0.3 and 0.4 s after the hit: faint, full, faint, then full twice,
  // which shows that the flash ends rather than going on blinking.
  const float expected[] = {0.3f, 1, 0.3f, 1, 1};
  for (float a : expected) {
    EXPECT_EQ(h.sprite->tint, (ember::Color{1, 1, 1, a}));
    frames(6);
  }
}

TEST_F(Hazards, TemplatesStartingAtZeroOrLessBreakAtTheFirstHit) {
  for (const char* tmpl : {"FragileBlock", "BrokenBlock"}) {
    SCOPED_TRACE(tmpl);
    ember::GameObject& h = spawn(tmpl);
    const ember::ObjectId id = h.id();
    w.frame();
    h.get<Hazard>()->onTriggerEnter(toucher("enemy"));  // not a weapon: nothing
    // Gives a wrongly requested removal the frame it needs to show up; health at or below zero
    // must not be enough without a weapon hit.
    w.frame();
    ASSERT_NE(w.get(id), nullptr);
    h.get<Hazard>()->onTriggerEnter(toucher("shoot"));
    w.frame();
    EXPECT_EQ(w.get(id), nullptr);
  }
}

struct Mover {
  const char* tmpl;
  bool falls;    // x held, y decreases; otherwise y held, x decreases
  float lo, hi;  // range of the held coordinate
  bool whole;    // held coordinate is a whole number
};
const Mover kMovers[] = {
    {"ArrowHazard", true, -5, 8, true},  {"BlockHazard", false, -6, 5, false},
    {"FireHazard", false, -3, 2, true},  {"FireballHazard", true, -7, 7, false},
    {"KunaiHazard", false, -2, 0, true}, {"ShurikenHazard", false, 0, 4, true},
};

TEST_F(Hazards, SelfMoversHoldOneAxisAndStepAFixedAmountPerFrameAtZEqualsOne) {
  for (const Mover& m : kMovers) {
    SCOPED_TRACE(m.tmpl);
    // Each coordinate of the spawn point tests something: z 7 must become 1, the travelling one
    // must start from 3 or 4, and the held one is replaced by a draw.
    ember::GameObject& h = spawn(m.tmpl, {3, 4, 7});
    w.frame();  // draws the held coordinate and takes the first step
    const ember::Vec3 p0 = h.transform.localPosition();
    const float held = m.falls ? p0.x : p0.y;
    EXPECT_GE(held, m.lo);
    EXPECT_LE(held, m.hi);
    if (m.whole) {
      EXPECT_EQ(held, std::round(held));
    }
    EXPECT_EQ(p0.z, 1.0f);
    // One step has been taken already: a falling hazard goes from y 4 to 3.9, a sideways one from
    // x 3 to 2.9.
    EXPECT_NEAR(m.falls ? p0.y : p0.x, (m.falls ? 4 : 3) - 0.1f, 1e-5);
    frames(10);
    const ember::Vec3 p1 = h.transform.localPosition();
    EXPECT_EQ(m.falls ? p1.x : p1.y, held);
    EXPECT_NEAR(m.falls ? p0.y - p1.y : p0.x - p1.x, 1.0f, 1e-4);  // 10 steps of 0.1
    w.destroy(h);
    w.frame();
  }
}

TEST_F(Hazards, HeldCoordinatesCoverTheirWholeRange) {
  for (const Mover& m : kMovers) {
    SCOPED_TRACE(m.tmpl);
    std::set<float> seen;
    float lo = m.hi, hi = m.lo;
    for (int i = 0; i < 200; ++i) {
      ember::GameObject& h = spawn(m.tmpl);
      // This frame also carries out the destroy asked for in the previous round; the frame after
      // the loop does it for the last one.
      w.frame();
      const ember::Vec3 p = h.transform.localPosition();
      const float v = m.falls ? p.x : p.y;
      seen.insert(v);
      lo = std::min(lo, v), hi = std::max(hi, v);
      w.destroy(h);
    }
    w.frame();
    EXPECT_GE(lo, m.lo);
    EXPECT_LE(hi, m.hi);
    if (m.whole) {
      // The set drops repeats, so its size counts distinct values: for ArrowHazard 8 - (-5) + 1 =
      // 14. With even draws, 200 tries miss one of them only about five times in a million.
      EXPECT_EQ(seen.size(), static_cast<size_t>(m.hi - m.lo + 1));  // both ends included
    } else {
      EXPECT_LT(lo, m.lo + 0.5f);
      EXPECT_GT(hi, m.hi - 0.5f);
    }
  }
}

TEST_F(Hazards, SelfMoversStandStillAtAnyTimeScaleButExactlyOne) {
  // 0.999 and 2 rule out a rounded or at-least-one comparison; the step is skipped, not scaled.
  for (float scale : {0.0f, 0.5f, 2.0f, 0.999f}) {
    for (const Mover& m : kMovers) {
      SCOPED_TRACE(std::string(m.tmpl) + " at time scale " + std::to_string(scale));
      ember::GameObject& h = spawn(m.tmpl);
      w.frame();
      const ember::Vec3 p = h.transform.localPosition();
      const float rot = h.transform.localRotation();
      w.setTimeScale(scale);
      frames(10);
      EXPECT_EQ(h.transform.localPosition(), p);
      EXPECT_EQ(h.transform.localRotation(), rot);
      w.setTimeScale(1);
      w.destroy(h);
      w.frame();
    }
  }
}

TEST_F(Hazards, ShurikenSpinsAtFiveHundredDegreesPerSecondCounterClockwise) {
  ember::GameObject& h = spawn("ShurikenHazard");
  frames(61);  // start plus one second of steps
  // The start frame turns it too, so 61 steps of 500 / 60 make about 508.33; the angle is not
  // wrapped at 360.
  EXPECT_NEAR(h.transform.localRotation(), 500.0f * 61 / 60, 1e-2);
}

TEST_F(Hazards, LifetimesOfFireballMeteorAndStone) {
  struct Life {
    const char* tmpl;
    int frames;  // after the start frame
  };
  for (const Life& l :
       {Life{"FireballHazard", 300}, Life{"MeteorHazard", 300}, Life{"StoneHazard", 360}}) {
    SCOPED_TRACE(l.tmpl);
    ember::GameObject& h = spawn(l.tmpl);
    const ember::ObjectId id = h.id();
    w.frame();
    // With l.frames at 300, the start frame and 299 more leave it alive, and the next one removes
    // it.
    frames(l.frames - 1);
    ASSERT_NE(w.get(id), nullptr);
    w.frame();
    EXPECT_EQ(w.get(id), nullptr);
  }
  EXPECT_EQ(plays("explosion sound"), 0);  // running out is silent
}

TEST_F(Hazards, MeteorTurns130DegreesBeforeItsFirstFrame) {
  ember::GameObject& h = w.instantiate(*w.objects().findTemplate("MeteorHazard"), {0, 0, 0}, 20);
  w.frame();
  // The turn is added to the rotation it was created with: 20 + 130 = 150.
  EXPECT_FLOAT_EQ(h.transform.localRotation(), 150);
}

TEST_F(Hazards, FireballSplashesOnGroundAndEndsAFifthAfterTouchingLowerCasePlayer) {
  ember::GameObject& f = spawn("FireballHazard");
  const ember::ObjectId id = f.id();
  w.frame();
  auto* fb = f.get<Hazard>();
  ASSERT_NE(f.animator, nullptr);
  EXPECT_FALSE(f.animator->isInState("Fireballsplash"));

  fb->onTriggerEnter(toucher("ground", "Floor"));
  EXPECT_TRUE(f.animator->isInState("Fireballsplash"));
  const float y = f.transform.localPosition().y;
  frames(30);
  ASSERT_NE(w.get(id), nullptr);  // keeps going
  EXPECT_LT(f.transform.localPosition().y, y);

  fb->onTriggerEnter(toucher("shoot"));  // a hit starts the cool-down ...
  EXPECT_EQ(fb->health, 2);
  fb->onTriggerEnter(toucher("Untagged", "Player"));  // the ninjas' names do not count
  frames(30);
  ASSERT_NE(w.get(id), nullptr);
  fb->onTriggerEnter(toucher("shoot"));
  ember::GameObject& lower = toucher("Untagged", "player");
  fb->onTriggerEnter(lower);  // ... during which "player" still ends it
  // 3 health less two hits; the player touch costs none and ends the fireball through a delay, not
  // through breaking, hence no explosion sound at the end.
  EXPECT_EQ(fb->health, 1);
  frames(11);
  ASSERT_NE(w.get(id), nullptr);
  w.frame();  // 0.2 s
  EXPECT_EQ(w.get(id), nullptr);
  EXPECT_EQ(plays("explosion sound"), 0);
}

TEST_F(Hazards, FireballWithoutAnimatorIsLoggedOnceAndStillEnds) {
  ember::GameObject& f = spawn("FireballHazard");
  const ember::ObjectId id = f.id();
  f.animator.reset();
  w.frame();
  // Taken after the start frame, so only lines from the touches count: the two together may add
  // one.
  const size_t before = w.log().lines().size();
  f.get<Hazard>()->onTriggerEnter(toucher("ground", "Floor"));
  f.get<Hazard>()->onTriggerEnter(toucher("Untagged", "player"));
  EXPECT_EQ(w.log().lines().size(), before + 1);
  frames(12);
  EXPECT_EQ(w.get(id), nullptr);
}

}  // namespace
