// Level props and clean-up: the clean-up triggers' name matching, the scrolling backdrop, the
// turning light and the sliding pillar.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneCatalogue.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Engine.h"
#include "hazards/CleanupTriggers.h"
#include "hazards/LevelProps.h"
#include "support/WorldHarness.h"

namespace {

// Checks that clean-up triggers remove a whole hazard when a child with the right name touches
// them, and that the backdrop, light and pillar move with game time and stop in a pause. Most
// clean-up tests call the trigger's handler directly, and one lets physics bring the contact
// about. Removal waits for the end of the frame, so objects are looked up by id after a further
// frame.
const std::string kDir = std::string(EMBER_TEST_DIR) + "/fixtures/hazards";

// A failed ASSERT returns only from this helper, but as it runs inside SetUp gtest then skips the
// test body.
void loadFixture(ember::Engine& w, const std::string& file) {
  std::string err;
  ASSERT_TRUE(w.animation().loadControllers(kDir + "/anim", err)) << err;
  w.scenes().add("Fixture", kDir + "/" + file);
  ASSERT_TRUE(w.loadSceneNow("Fixture", err)) << err;
  w.frame();
}

class Cleanup : public ::testing::Test, public testing_support::WorldHarness {
 protected:
  void SetUp() override { loadFixture(w, "hazards.json"); }
  // A stand-in hazard: a root with one child under the given name.
  ember::GameObject& hazardWithChild(const std::string& child) {
    ember::GameObject& root = w.createObject("Hazard");
    w.createObject(child, &root);
    return root;
  }
};

TEST_F(Cleanup, DestroyMatchesTheEightChildNamesExactly) {
  struct Case {
    const char* child;
    bool removedByDestroy;
    bool removedByBlockdestroy;
  };
  // The names that must fail differ by case, a plural s, a prefix or a trailing space, so a match
  // that ignores case, trims or looks for part of the name would be caught.
  const Case cases[] = {
      {"block", true, false},      {"Kunai", true, true},     {"shuriken", true, false},
      {"Arrow", true, false},      {"Fireball", true, false}, {"meteor", true, false},
      {"firestone", true, false},  {"Fire", true, false},     {"arrow", false, false},
      {"Block", false, false},     {"kunai", false, false},   {"Arrows", false, false},
      {"FireArrow", false, false}, {"Kunai ", false, false},  {"", false, false},
  };
  auto* all = w.find("Cleanup")->get<emberstone::destroy>();
  auto* kunaiOnly = w.find("KunaiCleanup")->get<emberstone::Blockdestroy>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("child '") + c.child + "'");
    for (ember::Component* trigger :
         {static_cast<ember::Component*>(all), static_cast<ember::Component*>(kunaiOnly)}) {
      ember::GameObject& h = hazardWithChild(c.child);
      const ember::ObjectId id = h.id();
      // The child touches the trigger, but it is the root's id that is followed: the name is read
      // from the child and the parent is removed.
      trigger->onTriggerEnter(*h.children()[0]);
      ASSERT_NE(w.get(id), nullptr);  // only at the end of the frame
      w.frame();
      const bool expected = trigger == all ? c.removedByDestroy : c.removedByBlockdestroy;
      EXPECT_EQ(w.get(id) == nullptr, expected);
      if (w.get(id)) w.destroy(h);
      w.frame();
    }
  }
}

TEST_F(Cleanup, ARealHazardIsRemovedWholeAndSilently) {
  ember::GameObject& h = w.instantiate(*w.objects().findTemplate("ArrowHazard"), {0, 0, 0}, 0);
  const ember::ObjectId root = h.id();
  const ember::ObjectId child = h.children()[0]->id();
  w.frame();
  w.find("Cleanup")->get<emberstone::destroy>()->onTriggerEnter(*w.get(child));
  w.frame();
  EXPECT_EQ(w.get(root), nullptr);
  EXPECT_EQ(w.get(child), nullptr);
  for (auto& r : w.audio().records()) EXPECT_NE(r.cue, "explosion sound");
}

TEST_F(Cleanup, AMatchedObjectWithoutParentIsLoggedOnceAndLeft) {
  ember::GameObject& lone = w.createObject("Kunai");
  const size_t before = w.log().lines().size();
  w.find("Cleanup")->get<emberstone::destroy>()->onTriggerEnter(lone);
  w.find("Cleanup")->get<emberstone::destroy>()->onTriggerEnter(lone);
  w.frame();
  EXPECT_NE(w.get(lone.id()), nullptr);
  // Two touches add one line in all: the missing parent is reported the first time and then kept
  // quiet.
  EXPECT_EQ(w.log().lines().size(), before + 1);
}

TEST_F(Cleanup, AFlyingBlockMeetsTheCleanupTriggerThroughPhysics) {
  // Starts right of the trigger at x = -20 and flies left by its fixed step each frame.
  ember::GameObject& h = w.instantiate(*w.objects().findTemplate("BlockHazard"), {-18, 0, 0}, 0);
  const ember::ObjectId id = h.id();
  // With a step of 0.1 a frame the 2 units to the trigger's x take about 20 frames; 60 is the
  // limit that keeps a miss from looping on.
  for (int i = 0; i < 60 && w.get(id); ++i) w.frame();
  EXPECT_EQ(w.get(id), nullptr) << "the block never reached the clean-up trigger";
}

class Props : public ::testing::Test, public testing_support::WorldHarness {
 protected:
  void SetUp() override { loadFixture(w, "props.json"); }
};

TEST_F(Props, BackdropOffsetFollowsTheGameClockAndStandsStillInAPause) {
  ember::GameObject* bg = w.find("Backdrop");
  // loadFixture ran 1/60 s already, so this brings the clock to 20 s. An offset of 2 there means
  // 0.1 per second, and 5 s unpaused would add 0.5.
  seconds(20 - 1.0 / 60);  // the load frame was the first
  const ember::Vec2 off = bg->sprite->textureOffset(emberstone::kMainTexture);
  EXPECT_NEAR(off.x, 2.0f, 1e-4);
  EXPECT_EQ(off.y, 0.0f);
  w.setTimeScale(0);
  seconds(5);
  EXPECT_NEAR(bg->sprite->textureOffset(emberstone::kMainTexture).x, 2.0f, 1e-4);
}

TEST_F(Props, LightTurnsFortyDegreesPerSecond) {
  ember::GameObject* light = w.find("Light");
  const float r0 = light->transform.localRotation();
  seconds(1);
  EXPECT_NEAR(light->transform.localRotation() - r0, 40.0f, 1e-3);
  w.setTimeScale(0);
  seconds(1);
  // Measured from the same r0 as before, so a turn during the pause would show as more than 40.
  EXPECT_NEAR(light->transform.localRotation() - r0, 40.0f, 1e-3);
}

TEST_F(Props, PillarSlidesAlongItsOwnRightDirection) {
  ember::GameObject* p = w.find("Pillar");
  ember::GameObject* back = w.find("PillarBack");
  const ember::Vec3 p0 = p->transform.position(), b0 = back->transform.position();
  seconds(1);
  EXPECT_NEAR(p->transform.position().x - p0.x, 5.0f, 1e-3);
  EXPECT_NEAR(p->transform.position().y, p0.y, 1e-4);
  // PillarBack's own right direction points to negative x, so the same speed of 5 units a second
  // takes it the other way.
  EXPECT_NEAR(back->transform.position().x - b0.x, -5.0f, 1e-3);
  EXPECT_NEAR(back->transform.position().y, b0.y, 1e-3);
  w.setTimeScale(0);
  const ember::Vec3 p1 = p->transform.position();
  seconds(1);
  EXPECT_EQ(p->transform.position(), p1);
}

}  // namespace
