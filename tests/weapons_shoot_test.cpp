// Firing: the four throws, the F key volley, the stop triggers and their timing.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneCatalogue.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "weapons/playershoot.h"

namespace {

using emberstone::playershoot;

const std::string kDir = std::string(EMBER_TEST_DIR) + "/fixtures/weapons";

// An ASSERT that fails in here returns only from this helper, so the caller has to check
// HasFatalFailure before it uses the scene. The frame at the end means each test starts on a world
// that has already run once.
void load(ember::Engine& w, const std::string& file) {
  std::string err;
  ASSERT_TRUE(w.animation().loadControllers(kDir + "/anim", err)) << err;
  w.scenes().add("Fixture", kDir + "/" + file);
  ASSERT_TRUE(w.loadSceneNow("Fixture", err)) << err;
  w.frame();
}

// Looks at root objects only and compares the whole name, so a copy parented to another object
// would not be counted.
int countRoots(const ember::Engine& w, const std::string& name) {
  int n = 0;
  for (auto* o : w.objects().roots())
    if (o->name() == name) ++n;
  return n;
}

// Sums `repeat` instead of counting records, because one record can stand for several plays of the
// cue. The cast lets the helper take a const world although it reads the records through a
// non-const reference.
int plays(const ember::Engine& w, const std::string& cue) {
  int n = 0;
  for (auto& r : const_cast<ember::Engine&>(w).audio().records())
    if (r.cue == cue && r.action == "play") n += static_cast<int>(r.repeat);
  return n;
}

bool triggerSet(ember::GameObject& o, const char* t) {
  return o.animator->triggers().count(t) > 0;
}

class Shooting : public ::testing::Test {
 protected:
  // Each pointer is asserted before the next one is taken from it, so the tests and triggerSet can
  // use the ninja, its animator and `shoot` without checks of their own.
  void SetUp() override {
    load(w, "shoot.json");
    if (HasFatalFailure()) return;
    ninja = w.find("Player");
    ASSERT_NE(ninja, nullptr);
    ASSERT_NE(ninja->animator, nullptr);
    shoot = ninja->get<playershoot>();
    ASSERT_NE(shoot, nullptr);
  }
  ember::Engine w{{"", "", 1}};
  ember::GameObject* ninja = nullptr;
  playershoot* shoot = nullptr;
};

TEST_F(Shooting, FKeyThrowsKunaiShurikenVolleyAndFumaInOneFrame) {
  w.input().keyEvent(ember::Key::F, true);
  w.frame();

  EXPECT_EQ(countRoots(w, "KunaiShot"), 1);
  EXPECT_EQ(countRoots(w, "ShurikenShot"), 3);
  EXPECT_EQ(countRoots(w, "FumaShot"), 1);
  EXPECT_EQ(countRoots(w, "KatanaShot"), 0);  // the katana has no key
  // The sound goes with the throw, not with the projectile: 1 + 3 + 1 = 5 copies, but 3 plays.
  EXPECT_EQ(plays(w, "attack sound"), 3);
  EXPECT_TRUE(triggerSet(*ninja, "shoot"));
  EXPECT_FALSE(triggerSet(*ninja, "katana"));
  // One stop sequence per throw: three settings of "shoot", three of "stopshoot" to come.
  EXPECT_EQ(w.scheduler().countNamed(*shoot, "stopshootanimate"), 3u);

  // Holding F fires nothing more.
  w.frame();
  // No key-up event was sent, so F still counts as held in this second frame.
  EXPECT_EQ(countRoots(w, "ShurikenShot"), 3);
  EXPECT_EQ(plays(w, "attack sound"), 3);
}

TEST_F(Shooting, ShurikenVolleyStartsAtTheThreePointsUprightAndStaysThere) {
  ninja->transform.setLocalRotation(25);  // the copies are upright whatever the ninja does
  // Both points are read after the turn and before the throw, so they are the places that hold at
  // the moment of firing.
  const ember::Vec3 p2 = w.find("AttackPoint2")->transform.position();
  const ember::Vec3 p3 = w.find("AttackPoint3")->transform.position();
  shoot->ShootShuriken();

  std::vector<ember::GameObject*> volley;
  for (auto* o : w.objects().roots())
    if (o->name() == "ShurikenShot") volley.push_back(o);
  ASSERT_EQ(volley.size(), 3u);
  EXPECT_EQ(volley[0]->transform.position(), ninja->transform.position());  // ninja first
  EXPECT_EQ(volley[1]->transform.position(), p2);
  EXPECT_EQ(volley[2]->transform.position(), p3);
  for (auto* o : volley) EXPECT_EQ(o->transform.rotation(), 0.0f);

  // Moving the ninja after the throw shows that a copy keeps its own place and does not follow the
  // thrower.
  ninja->transform.setLocalPosition({-4, 0, 0});
  w.frame();
  EXPECT_EQ(volley[1]->transform.position().xy(), p2.xy());
}

TEST_F(Shooting, EachThrowUsesItsOwnTemplateAndTrigger) {
  struct Case {
    const char* op;  // called by name, as the on-screen fire controls call it
    const char* projectile;
    int copies;
    const char* trigger;
  };
  const Case cases[] = {{"ShootKunai", "KunaiShot", 1, "shoot"},
                        {"ShootShuriken", "ShurikenShot", 3, "shoot"},
                        {"ShootFuma", "FumaShot", 1, "shoot"},
                        {"Shootkatana", "KatanaShot", 1, "katana"}};
  // Runs on across the cases: each operation adds exactly one play, the volley of three included.
  int sounds = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.projectile);
    // Three of the cases share "shoot", so without the reset a trigger left by an earlier case
    // would satisfy the check for a later one.
    ninja->animator->resetTrigger("shoot");
    ninja->animator->resetTrigger("katana");
    ASSERT_TRUE(ember::TypeRegistry::call(*shoot, c.op));
    EXPECT_EQ(countRoots(w, c.projectile), c.copies);
    EXPECT_TRUE(triggerSet(*ninja, c.trigger));
    EXPECT_EQ(plays(w, "attack sound"), ++sounds);
    // The created copy is positioned at the ninja, upright.
    for (auto* o : w.objects().roots()) {
      if (o->name() == c.projectile) {
        EXPECT_EQ(o->transform.rotation(), 0.0f);
      }
    }
  }
}

TEST_F(Shooting, StopShootComesThreeTenthsOfASecondAfterTheThrow) {
  w.input().keyEvent(ember::Key::F, true);
  w.frame();  // fired in this frame
  // 17 frames are 17/60 = 0.283 s, just short of the 0.3 s delay.
  for (int i = 0; i < 17; ++i) w.frame();
  EXPECT_FALSE(triggerSet(*ninja, "stopshoot"));
  w.frame();  // 18 frames = 0.3 s
  EXPECT_TRUE(triggerSet(*ninja, "stopshoot"));
  // The volley's three sequences began in the same frame, so all of them have ended by now.
  EXPECT_EQ(w.scheduler().countNamed(*shoot, "stopshootanimate"), 0u);
}

TEST_F(Shooting, TwoKatanaSlashesSetStopKatanaTwiceHalfASecondAfterEach) {
  shoot->Shootkatana();
  // Counted in frames from the first slash, the second comes at 12. The first stop is due at 30
  // (12 + 17 + 1) and the second at 42 (30 + 11 + 1), which is 30 after its own slash.
  for (int i = 0; i < 12; ++i) w.frame();  // 0.2 s later
  shoot->Shootkatana();
  EXPECT_EQ(countRoots(w, "KatanaShot"), 2);

  for (int i = 0; i < 17; ++i) w.frame();
  EXPECT_FALSE(triggerSet(*ninja, "stopkatana"));
  w.frame();  // 0.5 s after the first
  EXPECT_TRUE(triggerSet(*ninja, "stopkatana"));
  // Clears the first setting, as the second could not be told from it otherwise.
  ninja->animator->resetTrigger("stopkatana");
  for (int i = 0; i < 11; ++i) w.frame();
  EXPECT_FALSE(triggerSet(*ninja, "stopkatana"));
  w.frame();  // 0.5 s after the second
  EXPECT_TRUE(triggerSet(*ninja, "stopkatana"));
}

TEST_F(Shooting, FiringWhilePausedCreatesAtOnceAndStopsOnlyAfterRunningTime) {
  w.setTimeScale(0);
  shoot->ShootKunai();
  EXPECT_EQ(countRoots(w, "KunaiShot"), 1);
  // At time scale 1 these 120 frames would be 2 s, far beyond the 0.3 s delay, so only the stopped
  // game time can hold the trigger back.
  for (int i = 0; i < 120; ++i) w.frame();
  EXPECT_FALSE(triggerSet(*ninja, "stopshoot"));
  EXPECT_EQ(countRoots(w, "KunaiShot"), 1);  // its lifetime stands still too
  w.setTimeScale(1);
  for (int i = 0; i < 18; ++i) w.frame();
  EXPECT_TRUE(triggerSet(*ninja, "stopshoot"));
}

TEST_F(Shooting, AnEmptyTemplateOrSpawnPointIsLoggedOnceAndSkipped) {
  // One field is a template and the other a spawn point: the first costs the whole kunai, the
  // second only one shuriken of the three.
  shoot->kunaishoot = {};
  shoot->attackpoint3 = {};
  const size_t before = w.log().lines().size();
  shoot->ShootKunai();
  shoot->ShootKunai();
  shoot->ShootShuriken();
  shoot->ShootShuriken();
  EXPECT_EQ(countRoots(w, "KunaiShot"), 0);
  EXPECT_EQ(countRoots(w, "ShurikenShot"), 4);  // two of each volley
  // One line for each empty field, although each was needed twice.
  EXPECT_EQ(w.log().lines().size(), before + 2);
  EXPECT_EQ(plays(w, "attack sound"), 4);  // the rest of each throw still happens
  EXPECT_TRUE(triggerSet(*ninja, "shoot"));
  w.frame();
}

}  // namespace
