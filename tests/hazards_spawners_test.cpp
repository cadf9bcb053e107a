// Hazard spawners: where and how each copy is made, its cue, and the random pushes.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneCatalogue.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "hazards/Spawners.h"
#include "support/WorldHarness.h"

namespace {

const std::string kDir = std::string(EMBER_TEST_DIR) + "/fixtures/hazards";

// Each test builds its own world, seeded with 42, so the random pushes repeat from run to run.
// Spawners are called by name through the type registry, and results are read back from the root
// objects and the audio records.
class Spawners : public ::testing::Test, public testing_support::WorldHarness {
 public:
  Spawners() : WorldHarness({"", "", 42}) {}

 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(w.animation().loadControllers(kDir + "/anim", err)) << err;
    w.scenes().add("Fixture", kDir + "/hazards.json");
    ASSERT_TRUE(w.loadSceneNow("Fixture", err)) << err;
    w.frame();
  }
  // Looks at root objects only, so a copy made under a parent would not be counted.
  std::vector<ember::GameObject*> copiesOf(const std::string& name) {
    std::vector<ember::GameObject*> out;
    for (auto* o : w.objects().roots())
      if (o->name() == name) out.push_back(o);
    return out;
  }
  // One record can stand for several plays, so a cue is listed as often as its repeat count says:
  // a record with a repeat of 2 adds two entries.
  std::vector<std::string> cuesPlayed() {
    std::vector<std::string> out;
    for (auto& r : w.audio().records())
      if (r.action == "play") out.insert(out.end(), r.repeat, r.cue);
    return out;
  }
  // The spawn operation, called as the spawner's animation event calls it.
  void fire(const char* spawner, const char* op) {
    // A failed ASSERT here returns from this helper only; the calling test carries on with its
    // next statement.
    ember::GameObject* s = w.find(spawner);
    ASSERT_NE(s, nullptr) << spawner;
    ASSERT_EQ(ember::TypeRegistry::callOnObject(*s, op), 1) << spawner << "." << op;
  }
};

TEST_F(Spawners, PlacingSpawnersCopyWhereTheyStandWithTheirRotationAndCue) {
  struct Case {
    const char* spawner;
    const char* copy;
    float rotation;  // every spawner stands turned by 30 degrees
    const char* cue;
  };
  // The fireball row expects 0 although its spawner is turned too: that copy does not take the
  // rotation. A null cue means the spawner must stay silent.
  const Case cases[] = {{"ArrowSpawner", "ArrowHazard", 30, "arrow sound"},
                        {"BlockSpawner", "BlockHazard", 30, nullptr},
                        {"FireSpawner", "FireHazard", 30, "fire sound"},
                        {"FireballSpawner", "FireballHazard", 0, "fireball sound"},
                        {"KunaiSpawner", "KunaiHazard", 30, "kunai sound"},
                        {"ShurikenSpawner", "ShurikenHazard", 30, "shuriken sound"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spawner);
    // The audio records build up over the whole loop, so each case counts from its own starting
    // number.
    const size_t cues = cuesPlayed().size();
    fire(c.spawner, "copy");
    fire(c.spawner, "copy");  // two calls in one frame: two copies at the same place
    auto copies = copiesOf(c.copy);
    ASSERT_EQ(copies.size(), 2u);
    for (auto* o : copies) {
      EXPECT_EQ(o->parent(), nullptr);
      // No frame has run since the two calls, so the copies have had no time to move and the
      // positions can be compared exactly.
      EXPECT_EQ(o->transform.position(), w.find(c.spawner)->transform.position());
      EXPECT_FLOAT_EQ(o->transform.rotation(), c.rotation);
    }
    auto played = cuesPlayed();
    if (c.cue) {
      ASSERT_EQ(played.size(), cues + 2);
      EXPECT_EQ(played.back(), c.cue);
    } else {
      EXPECT_EQ(played.size(), cues);
    }
    for (auto* o : copies) w.destroy(*o);
    w.frame();
  }
}

TEST_F(Spawners, AnimationEventsSetTheRhythm) {
  // The timed spawner's clip calls copy at the end of each one-second pass.
  w.objects().findPath("TimedArrowSpawner")->setActive(true);
  // At 60 frames a pass, 59 frames give no copy, the 60th gives the first and the 120th the
  // second. Nothing removes the first, so the count grows.
  for (int i = 0; i < 59; ++i) w.frame();
  EXPECT_EQ(copiesOf("ArrowHazard").size(), 0u);
  w.frame();
  EXPECT_EQ(copiesOf("ArrowHazard").size(), 1u);
  for (int i = 0; i < 60; ++i) w.frame();
  EXPECT_EQ(copiesOf("ArrowHazard").size(), 2u);
}

TEST_F(Spawners, PushesAreDrawnIndependentlyWithinTheirRanges) {
  struct Case {
    const char* spawner;
    const char* op;
    const char* copy;
    const char* point;
    // Bounds of the force on each axis. Equal bounds, as in 0 to 0, mean no push along that axis.
    float xMin, xMax, yMin, yMax;
    const char* cue;
  };
  const Case cases[] = {
      {"MeteorSpawner", "Attack", "MeteorHazard", "MeteorPoint", -550, -30, -50, -10,
       "meteor sound"},
      {"StoneSpawner", "Attack", "StoneHazard", "StonePoint", -2000, -300, 0, 0, "firestone sound"},
      {"FireballThrower", "attack", "FireballHazard", "FireballPoint", -700, -100, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spawner);
    // Starting the lows at 0 works because no range here goes above 0; a range wholly above 0
    // would need a higher start.
    float xLo = 0, xHi = -1e9f, yLo = 0, yHi = -1e9f;
    const size_t cues = cuesPlayed().size();
    // With even draws, the chance that 400 of them all miss one 5% end of a range is about one in
    // a billion.
    constexpr int kDraws = 400;
    for (int i = 0; i < kDraws; ++i) {
      fire(c.spawner, c.op);
      auto copies = copiesOf(c.copy);
      ASSERT_EQ(copies.size(), 1u);
      ember::GameObject& o = *copies[0];
      EXPECT_EQ(o.transform.position(), w.find(c.point)->transform.position());
      EXPECT_EQ(o.transform.rotation(), 0.0f);
      ASSERT_NE(o.body, nullptr);
      // A continuous force acts for one physics step: force = dv * mass / step.
      const ember::Vec2 f = o.body->velocity() * (o.body->mass / ember::Time::kPhysicsStep);
      xLo = std::min(xLo, f.x), xHi = std::max(xHi, f.x);
      yLo = std::min(yLo, f.y), yHi = std::max(yHi, f.y);
      // The next draw expects exactly one copy, so this one must be gone from the roots by then.
      w.destroy(o);
      w.frame();
    }
    constexpr float kEps = 1e-2f;
    EXPECT_GE(xLo, c.xMin - kEps);
    EXPECT_LE(xHi, c.xMax + kEps);
    EXPECT_GE(yLo, c.yMin - kEps);
    EXPECT_LE(yHi, c.yMax + kEps);
    // Spread over the range, not a constant.
    const float xSpan = c.xMax - c.xMin, ySpan = c.yMax - c.yMin;
    // For the meteor, x spans 520 and 5% of that is 26, so the lowest draw must be below -524 and
    // the highest above -56.
    EXPECT_LT(xLo, c.xMin + 0.05f * xSpan);
    EXPECT_GT(xHi, c.xMax - 0.05f * xSpan);
    // Without kEps a 0 to 0 range would ask for 0 < 0 and fail.
    EXPECT_LT(yLo, c.yMin + 0.05f * ySpan + kEps);
    EXPECT_GT(yHi, c.yMax - 0.05f * ySpan - kEps);
    EXPECT_EQ(cuesPlayed().size(), cues + (c.cue ? kDraws : 0));
  }
}

TEST_F(Spawners, TwoPushesInOneFrameDiffer) {
  fire("MeteorSpawner", "Attack");
  fire("MeteorSpawner", "Attack");
  auto copies = copiesOf("MeteorHazard");
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->transform.position(), copies[1]->transform.position());
  // Both calls fall in the same frame, so the draw has to advance with each call and not with the
  // frame.
  EXPECT_NE(copies[0]->body->velocity(), copies[1]->body->velocity());
}

TEST_F(Spawners, AMissingTemplateOrPointIsLoggedOnceAndSpawnsNothing) {
  // The arrow spawner loses its template and the stone spawner only its point, so both causes are
  // covered.
  w.find("ArrowSpawner")->get<emberstone::copyarrow>()->arrow = {};
  w.find("StoneSpawner")->get<emberstone::copystone>()->stonepoint = {};
  const size_t before = w.log().lines().size();
  for (int i = 0; i < 3; ++i) {
    fire("ArrowSpawner", "copy");
    fire("StoneSpawner", "Attack");
  }
  // Six calls add two lines, one for each spawner, however often it is called.
  EXPECT_EQ(w.log().lines().size(), before + 2);
  EXPECT_TRUE(copiesOf("ArrowHazard").empty());
  EXPECT_TRUE(copiesOf("StoneHazard").empty());
  w.frame();
}

}  // namespace
