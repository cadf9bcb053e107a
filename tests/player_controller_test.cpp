// The ninja's controllers through the engine: keys, held on-screen controls and push buttons
// side by side, the facing rules, the ground ray, jumps, stop triggers, the time scale, and the
// boss-stage controller's own parameters and frame order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/SceneCatalogue.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiSystem.h"
#include "player/Damage.h"
#include "player/player.h"
#include "player/playerfinalstage.h"
#include "support/WorldHarness.h"

namespace {

using ember::Key;

// Drives the ninja's two controllers through a running engine: a test loads a small scene, feeds
// keys, pointer presses or named operations, runs frames, and reads back position, facing, body
// velocity, animator parameters and sound records. NinjaScene holds the shared helpers, while
// PlayerScene and FinalStage choose the scene file and the controller type. Input is picked up
// during a frame, so movement tests run one frame first and measure over the frames after it.
// Triggers and sound records outlast the action that made them, so tests clear triggers beforehand
// and compare sound counts with an earlier reading. The last tests build bare engines by hand to
// see what happens when objects are absent.
constexpr float kStep = 6 * 0.02f;  // kecepatan 6 x physics step: one move, world units
constexpr float kScaleX = 2;        // the fixture ninja's start scale

// Shared base of the two controller fixtures. Its accessors look the ninja and the buttons up anew
// on each call and dereference the result unchecked, so they may be used only after load() has
// succeeded.
class NinjaScene : public ::testing::Test, public testing_support::WorldHarness {
 protected:
  // A failed ASSERT leaves only this function, but since it is called from SetUp, gtest then skips
  // the test body, and no accessor runs on a world without a ninja.
  void load(const char* file) {
    std::string err;
    const std::string dir = std::string(EMBER_TEST_DIR) + "/fixtures/player/";
    ASSERT_TRUE(w.animation().loadControllers(dir + "anim", err)) << err;
    w.scenes().add("Fixture", dir + file);
    ASSERT_TRUE(w.loadSceneNow("Fixture", err)) << err;
    frames(10);  // the ninja settles on the ground
  }
  ember::GameObject& ninja() { return *w.find("Player"); }
  // Takes the bare name, as in button("tombolkiri"); the "Canvas/" prefix is added here.
  ember::GameObject& button(const char* name) { return *w.find(std::string("Canvas/") + name); }
  ember::Animator& anim() { return *ninja().animator; }
  float x() { return ninja().transform.position().x; }
  float facing() { return ninja().transform.localScale().x; }
  bool triggered(const char* t) { return anim().triggers().count(t) > 0; }
  void clearTriggers() {
    // The triggers are copied before the loop, since resetTrigger changes the very set that would
    // otherwise be iterated.
    const auto all = anim().triggers();
    for (auto& t : all) anim().resetTrigger(t);
  }
  // Puts the ninja high above the ground, at rest.
  void lift() {
    // Only the height changes, so a test can still compare x before and after. The velocity is
    // zeroed as well, or the speed of an earlier jump or fall would carry on from the new place.
    ninja().transform.setPosition({x(), 6, 0});
    ninja().body->setVelocity({0, 0});
  }
  void key(Key k, bool down) { w.input().keyEvent(k, down); }
  // Runs an operation by its registered name, at once and outside any frame. A name the registry
  // can't call is reported as a failure, but the ASSERT ends only this helper and the calling test
  // goes on.
  void call(ember::Component& c, const char* op, ember::Value v = {}) {
    ASSERT_TRUE(ember::TypeRegistry::call(c, op, v)) << op;
  }
  // Totals the plays of a cue over the whole record, including those from settling in load().
  // Tests therefore subtract a count taken just before the action.
  int plays(std::string_view cue) {
    const auto& r = w.audio().records();
    int n = 0;  // an entry stands for `repeat` consecutive frames
    for (const ember::SoundRecord& s : r)
      if (s.cue == cue && s.action == "play") n += static_cast<int>(s.repeat);
    return n;
  }
};

// The ordinary level's fixture: ctl() fetches the `player` component from the ninja that
// level.json places.
class PlayerScene : public NinjaScene {
 protected:
  void SetUp() override { load("level.json"); }
  emberstone::player& ctl() { return *ninja().get<emberstone::player>(); }
};

// --- every input source side by side

struct MoveCase {
  const char* name;
  // Which sources push in the same direction at once: the keyboard, the held-control operation,
  // and a press on the on-screen button.
  bool key, held, pushButton;
  // Expected moves in one frame, one for each source that is on: key_and_push has two, so the
  // ninja travels 2 x 0.12 = 0.24 units.
  int steps;
};
// gtest finds this by the argument's type and prints the case name in failure messages instead of
// the struct's raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayerMoves : public PlayerScene, public ::testing::WithParamInterface<MoveCase> {};

// The sources add up instead of being merged into one direction: with all three on, the ninja goes
// three steps, 0.36 units, in a single frame. Both directions run in the same world, left first.
TEST_P(PlayerMoves, EachSourceAddsOneStepPerFrame) {
  const MoveCase& c = GetParam();
  for (int dir : {-1, 1}) {
    const Key k = dir < 0 ? Key::Left : Key::Right;
    const char* op = dir < 0 ? "PlayerMoveLeft" : "PlayerMoveRight";
    const char* push = dir < 0 ? "tombolkiri" : "tombolkanan";
    if (c.key) key(k, true);
    if (c.held) call(ctl(), op, true);
    if (c.pushButton) w.input().pressOn(button(push));
    w.frame();  // keys and the press are picked up at this frame's input phase
    const float before = x();
    w.frame();
    EXPECT_NEAR(x() - before, dir * c.steps * kStep, 1e-4) << c.name << " dir " << dir;
    if (c.key) key(k, false);
    if (c.held) call(ctl(), op, false);
    if (c.pushButton) w.input().releaseOn(button(push));
    // Lets the releases be picked up, so that nothing from the left pass is still moving the ninja
    // when the right pass takes its first reading.
    frames(2);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerMoves,
                         ::testing::Values(MoveCase{"key", true, false, false, 1},
                                           MoveCase{"held", false, true, false, 1},
                                           MoveCase{"push", false, false, true, 1},
                                           MoveCase{"key_and_held", true, true, false, 2},
                                           MoveCase{"key_and_push", true, false, true, 2},
                                           MoveCase{"all_three", true, true, true, 3}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PlayerScene, HeldControlsMoveWhileThePointerIsDown) {
  for (const char* name : {"LeftControl", "RightControl"}) {
    // The direction comes from the first letter of the control's name, so another control added to
    // this list must start with L exactly when it moves left.
    const float dir = name[0] == 'L' ? -1 : 1;
    w.input().pressOn(button(name));
    w.frame();
    EXPECT_TRUE(dir < 0 ? ctl().MoveLeft : ctl().MoveRight) << name;
    const float before = x();
    // Three frames under one press must give three steps, 0.36 units: the press keeps moving the
    // ninja until it is released, not just in the frame it began.
    frames(3);
    EXPECT_NEAR(x() - before, dir * 3 * kStep, 1e-4) << name;
    // Empties the triggers while the control is still down, so the henti found below must come
    // from the release.
    clearTriggers();
    w.input().releaseOn(button(name));
    w.frame();
    EXPECT_FALSE(ctl().MoveLeft || ctl().MoveRight) << name;
    EXPECT_TRUE(triggered("henti")) << name;
  }
}

// The left step of the key and the right step of the held control give -0.12 + 0.12 = 0. In the
// air a left move mirrors the ninja, so ending unmirrored there also shows that the right move has
// the last word on facing.
TEST_F(PlayerScene, LeftAndRightTogetherCancelAndFaceRight) {
  for (bool air : {false, true}) {
    if (air) lift();
    key(Key::Left, true);
    call(ctl(), "PlayerMoveRight", true);
    w.frame();
    const float before = x();
    w.frame();
    EXPECT_NEAR(x(), before, 1e-4) << "air " << air;
    EXPECT_EQ(facing(), kScaleX) << "air " << air;
    key(Key::Left, false);
    call(ctl(), "PlayerMoveRight", false);
    // Both inputs are let go before the airborne pass, which presses them afresh.
    w.frame();
  }
}

// --- facing: walking left keeps the start facing on the ground, mirrors only in the air

TEST_F(PlayerScene, WalkingLeftFacesAsAtStartOnGroundAndMirrorsInTheAir) {
  EXPECT_EQ(ctl().scaleX, kScaleX);
  key(Key::Left, true);
  frames(2);
  EXPECT_EQ(facing(), kScaleX) << "on the ground the start facing stays";

  // A jump while walking left: mirrored while airborne, the start facing back on landing.
  key(Key::Up, true);
  // Up is held for a single frame, while Left stays down for the whole flight, so the facing seen
  // in the loop is that of a ninja still walking left.
  w.frame();
  key(Key::Up, false);
  bool mirrored = false, landedAgain = false;
  // Ends at the landing, or after 240 frames if the ninja never comes down, in which case the
  // check on landedAgain fails instead of the test hanging.
  for (int i = 0; i < 240 && !landedAgain; ++i) {
    w.frame();
    if (facing() == -kScaleX) mirrored = true;
    // Counts only after a mirrored frame has been seen: the ninja has its start facing before
    // take-off too, and would otherwise pass as landed at once.
    if (mirrored && facing() == kScaleX) landedAgain = true;
  }
  EXPECT_TRUE(mirrored);
  EXPECT_TRUE(landedAgain);
  EXPECT_TRUE(anim().getBool("Jalan"));
  key(Key::Left, false);
  w.frame();

  lift();
  // Called directly, with no frame after lift(), so the facing has to change inside the operation
  // itself.
  call(ctl(), "gerakkiri");
  EXPECT_EQ(facing(), -kScaleX);
  call(ctl(), "gerakkanan");
  EXPECT_EQ(facing(), kScaleX);
}

// --- ground check

TEST_F(PlayerScene, GroundCheckSetsJalanAndRestartsRunSoundOnlyInTheAir) {
  EXPECT_TRUE(anim().getBool("Jalan"));
  // The settling frames may already have played the cue, so the standing frames are compared with
  // this count and not with zero.
  const int standing = plays("run sound");
  frames(5);
  EXPECT_EQ(plays("run sound"), standing) << "on the ground the cue is neither started nor stopped";

  lift();
  int before = plays("run sound");
  w.frame();
  EXPECT_FALSE(anim().getBool("Jalan"));
  EXPECT_EQ(plays("run sound") - before, 1);

  // One check at the start of the frame and one after each action.
  key(Key::Left, true);
  // Key and held control are both on, which makes two actions per frame. In the air that gives one
  // check at the start plus two after the moves, hence the three plays expected below.
  call(ctl(), "PlayerMoveLeft", true);
  w.frame();
  // The ninja has been falling since the last lift, so it is put back up to make sure all the
  // checks of the measured frame find no ground.
  lift();
  before = plays("run sound");
  w.frame();
  EXPECT_EQ(plays("run sound") - before, 3);
}

// --- jump

TEST_F(PlayerScene, JumpInTheAirReplacesTheVelocity) {
  lift();
  frames(5);
  // Both parts are non-zero so that replacing can be told from adding: the jump must leave (0, 8),
  // where adding to (3, -5) would leave (3, 3).
  ninja().body->setVelocity({3, -5});
  const int jumps = plays("jump sound");
  key(Key::Up, true);
  w.frame();
  EXPECT_EQ(ninja().body->velocity(), (ember::Vec2{0, 8}));
  EXPECT_EQ(ninja().body->gravityScale(), 2);
  EXPECT_TRUE(triggered("jump"));
  EXPECT_EQ(plays("jump sound") - jumps, 1);
}

TEST_F(PlayerScene, ReleasingAnArrowKeySetsHenti) {
  for (Key k : {Key::Up, Key::Left, Key::Right}) {
    key(k, true);
    w.frame();
    // Drops whatever the key press itself set, so that only the release can account for henti.
    clearTriggers();
    key(k, false);
    w.frame();
    EXPECT_TRUE(triggered("henti")) << static_cast<int>(k);
  }
}

TEST_F(PlayerScene, ReleasedHeldControlStopsAndChecksGroundEvenIfNotHeld) {
  lift();
  w.frame();
  clearTriggers();
  const int before = plays("run sound");
  // The control was never held, and no frame runs before the checks: the trigger and the single
  // extra run cue both come from this one call.
  call(ctl(), "PlayerMoveLeft", false);
  EXPECT_TRUE(triggered("henti"));
  EXPECT_EQ(plays("run sound") - before, 1) << "the ground check follows";
  EXPECT_FALSE(ctl().MoveLeft);
}

TEST_F(PlayerScene, OtherOperationsSetTheirTriggers) {
  call(ctl(), "berlari");
  EXPECT_TRUE(triggered("lari"));
  // Freezing does two things at once: it stops the time scale for the whole world and starts the
  // death animation.
  call(ctl(), "frozen");
  EXPECT_EQ(w.timeScale(), 0);
  EXPECT_TRUE(triggered("die"));
}

// --- time scale

TEST_F(PlayerScene, WhilePausedKeysDoNothingButPushButtonsStillAct) {
  w.setTimeScale(0);
  key(Key::Left, true);
  call(ctl(), "PlayerMoveLeft", true);
  // Gives the key and the held control a frame to be picked up, so the unchanged x below is that
  // of a ninja whose move inputs are already on.
  w.frame();
  float before = x();
  w.frame();
  EXPECT_EQ(x(), before);
  key(Key::Left, false);
  call(ctl(), "PlayerMoveLeft", false);
  w.frame();

  w.input().pressOn(button("tombolkanan"));
  w.frame();
  before = x();
  // The push button still moves a full 0.12 per frame at time scale 0, 0.36 in three frames, so
  // its step does not depend on scaled time.
  frames(3);
  EXPECT_NEAR(x() - before, 3 * kStep, 1e-4);
  EXPECT_EQ(facing(), kScaleX);
  w.input().releaseOn(button("tombolkanan"));
  w.frame();

  const int jumps = plays("jump sound");
  w.input().pressOn(button("tombollompat"));
  w.frame();
  EXPECT_EQ(ninja().body->velocity(), (ember::Vec2{0, 8}));
  EXPECT_EQ(plays("jump sound") - jumps, 1);

  // The ground ray is still cast every frame: an airborne ninja keeps restarting the run cue.
  lift();
  const int runs = plays("run sound");
  // The jump button is still pressed here, yet four frames give exactly four plays: holding it
  // adds no ground check of its own.
  frames(4);
  EXPECT_EQ(plays("run sound") - runs, 4);
}

// --- push buttons

TEST_F(PlayerScene, PushButtonsShrinkWhilePressedWithDepthZero) {
  ember::GameObject& jump = button("tombollompat");
  w.input().pressOn(jump);
  w.frame();
  // The button goes from 1.1 x 2.2 to 1.0 x 2.0, so both axes shrink by the same factor; taking a
  // fixed 0.1 off each would leave y at 2.1.
  EXPECT_NEAR(jump.transform.localScale().x, 1.0f, 1e-5);
  EXPECT_NEAR(jump.transform.localScale().y, 2.0f, 1e-5);
  EXPECT_EQ(jump.transform.localScale().z, 0);
  clearTriggers();
  w.input().releaseOn(jump);
  w.frame();
  // Compared exactly, not within a tolerance: a release has to restore the size without rounding,
  // or repeated presses could slowly change it.
  EXPECT_EQ(jump.transform.localScale(), (ember::Vec3{1.1f, 2.2f, 0}));
  EXPECT_TRUE(triggered("henti"));
}

// A thumb already on a move control when a level's first frame runs, in the game's own levels:
// the press reaches the button and the ninja before their first-frame calls. The ninja walks at
// its full size (a zero scale would shrink its collider to a point) and the button comes back to
// its own size.
struct FirstFramePress {
  const char* scene;
  const char* control;
  bool finger;  // a finger on the glass over the control; else the script's `press`
};
void PrintTo(const FirstFramePress& c, std::ostream* os) {
  *os << c.scene << " " << c.control << (c.finger ? " finger" : " press");
}

// Runs on the game's own scenes through the harness's load(), not on the fixture folder, so
// NinjaScene and its settling frames are not used.
class PressInTheFirstFrame : public ::testing::TestWithParam<FirstFramePress>,
                             public testing_support::WorldHarness {
 protected:
  PressInTheFirstFrame() : WorldHarness(game) {}
};

TEST_P(PressInTheFirstFrame, LeavesTheNinjaAndTheButtonTheirSize) {
  const FirstFramePress& c = GetParam();
  load(c.scene);
  ember::GameObject& ninja = *w.find("Player");
  ember::GameObject& control = *w.find(c.control);
  // Sizes and start position are read after the load but before the script runs, as the press
  // takes effect in the script's first frame.
  const ember::Vec3 ninjaScale = ninja.transform.localScale();
  const ember::Vec3 controlScale = control.transform.localScale();
  const float x0 = ninja.transform.position().x;
  std::string down = std::string("press ") + c.control, up = std::string("release ") + c.control;
  if (c.finger) {
    ember::Vec2 centre, half;
    // A finger needs a place on the screen, so the control's centre is worked out here; the
    // scripted press names the control instead.
    ASSERT_TRUE(w.ui().screenRect(control, centre, half));
    const std::string at = std::to_string(centre.x) + " " + std::to_string(centre.y);
    down = "finger down 1 " + at;
    up = "finger up 1 " + at;
  }
  run(down + "\nframes 30\n" + up + "\nframes 2\n");
  // Only the size of x is compared, since a ninja that walked left may have been mirrored to a
  // negative scale.
  EXPECT_EQ(std::fabs(ninja.transform.localScale().x), std::fabs(ninjaScale.x));
  EXPECT_EQ(ninja.transform.localScale().y, ninjaScale.y);
  EXPECT_EQ(control.transform.localScale().x, controlScale.x);
  EXPECT_EQ(control.transform.localScale().y, controlScale.y);
  const float walked = ninja.transform.position().x - x0;
  // Walking left makes `walked` negative, so its sign is turned for tombolkiri; either way the
  // ninja must have gone more than one unit in the pressed direction.
  EXPECT_GT(std::string(c.control) == "tombolkanan" ? walked : -walked, 1.0f);
  // The scale checks see only the end of the script, so the log is searched for a complaint made
  // along the way.
  for (const std::string& line : w.log().lines())
    EXPECT_EQ(line.find("no area"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(GameLevels, PressInTheFirstFrame,
                         ::testing::Values(FirstFramePress{"Level1", "tombolkanan", true},
                                           FirstFramePress{"Level1", "tombolkanan", false},
                                           FirstFramePress{"Fire1", "tombolkiri", true},
                                           FirstFramePress{"Fire1", "tombolkiri", false},
                                           FirstFramePress{"Level29", "tombolkanan", true},
                                           FirstFramePress{"Fire29", "tombolkiri", false}),
                         [](const auto& i) {
                           // Gives names such as Level1_tombolkanan_finger. The ending is needed
                           // because the same level and control appear twice, and gtest does not
                           // accept two cases with one name.
                           return std::string(i.param.scene) + "_" + i.param.control +
                                  (i.param.finger ? "_finger" : "_press");
                         });

// --- contacts

TEST_F(PlayerScene, OnlyEnemyContactsReachDamage) {
  auto& d = *ninja().get<emberstone::Damage>();
  // The handlers are called directly, without physics, to test the filter alone: two contacts with
  // Rock leave 3 lives, then one with Hazard leaves 2.
  ctl().onTriggerEnter(*w.objects().findPath("Rock"));
  ctl().onCollisionEnter(*w.objects().findPath("Rock"));
  EXPECT_EQ(d.lifeScoreCount, 3);
  ctl().onCollisionEnter(*w.objects().findPath("Hazard"));
  EXPECT_EQ(d.lifeScoreCount, 2);
}

TEST_F(PlayerScene, EnemyTouchingTheNinjaThroughPhysicsCostsALife) {
  auto& d = *ninja().get<emberstone::Damage>();
  for (const char* name : {"Rock", "Hazard"}) {
    ember::GameObject& o = *w.objects().findPath(name);
    // Each object is moved onto the ninja before it is switched on, so its first contact happens
    // there. Rock and Hazard overlap the ninja together, and only one life may go.
    o.transform.setPosition(ninja().transform.position());
    o.setActive(true);
  }
  frames(3);
  EXPECT_EQ(d.lifeScoreCount, 2);
}

// --- the boss-stage controller

class FinalStage : public NinjaScene {
 protected:
  void SetUp() override { load("finalstage.json"); }
  emberstone::playerfinalstage& ctl() { return *ninja().get<emberstone::playerfinalstage>(); }
};

// Both the cleared trigger and the lompat flag are put back before each frame, so every pass shows
// that the ground check acted again and not that an earlier result is still standing.
TEST_F(FinalStage, StandingSetsTheLandingTriggerEveryFrame) {
  for (int i = 0; i < 3; ++i) {
    clearTriggers();
    anim().setBool("lompat", true);
    w.frame();
    EXPECT_TRUE(triggered("hentilompat"));
    EXPECT_FALSE(anim().getBool("lompat"));
  }
  lift();
  clearTriggers();
  anim().setBool("lompat", true);
  const int runs = plays("run sound");
  frames(3);
  EXPECT_FALSE(triggered("hentilompat"));
  EXPECT_TRUE(anim().getBool("lompat")) << "airborne: no parameter changes";
  EXPECT_EQ(plays("run sound"), runs) << "no run sound in the boss stages";
}

// A grounded check sets lompat to false, so finding it true after a frame that began on the ground
// shows that the jump runs after that frame's check.
TEST_F(FinalStage, JumpSetsLompatAndMelompatThenTheNextGroundedCheckClearsIt) {
  clearTriggers();
  const int jumps = plays("jump sound");
  key(Key::Up, true);
  w.frame();
  EXPECT_TRUE(anim().getBool("lompat"));
  EXPECT_TRUE(triggered("melompat"));
  EXPECT_EQ(ninja().body->velocity(), (ember::Vec2{0, 8}));
  EXPECT_EQ(ninja().body->gravityScale(), 2);
  EXPECT_EQ(plays("jump sound") - jumps, 1);
  // Still on the ground in the next frame: the check sets lompat back and lands again.
  ninja().body->setVelocity({0, 0});
  // The jump's speed was just zeroed to keep the ninja down; with the triggers cleared as well,
  // hentilompat can come only from the next check.
  clearTriggers();
  w.frame();
  EXPECT_FALSE(anim().getBool("lompat"));
  EXPECT_TRUE(triggered("hentilompat"));
}

// Unlike the ordinary controller, this one mirrors on a left move without regard to the ground.
// The direct calls in the air then show that a right move undoes it.
TEST_F(FinalStage, MovingLeftAlwaysMirrorsAndRightRestores) {
  key(Key::Left, true);
  w.frame();
  EXPECT_EQ(facing(), -kScaleX) << "on the ground too";
  key(Key::Left, false);
  w.frame();
  lift();
  call(ctl(), "gerakkiri");
  EXPECT_EQ(facing(), -kScaleX);
  call(ctl(), "gerakkanan");
  EXPECT_EQ(facing(), kScaleX);
}

TEST_F(FinalStage, WalkTriggerOnlyFromPlayerfinal) {
  clearTriggers();
  call(ctl(), "gerakkiri");
  EXPECT_TRUE(triggered("playerjalan"));
  // With the animator in another state, a move either way must leave playerjalan unset, so walking
  // on does not set the trigger again and again.
  anim().play("walk");
  clearTriggers();
  call(ctl(), "gerakkanan");
  call(ctl(), "gerakkiri");
  EXPECT_FALSE(triggered("playerjalan"));
}

TEST_F(FinalStage, KeyAndHeldControlMoveTwoStepsPerFrame) {
  key(Key::Left, true);
  call(ctl(), "PlayerMoveLeft", true);
  w.frame();
  const float before = x();
  w.frame();
  EXPECT_NEAR(x() - before, -2 * kStep, 1e-4);
}

TEST_F(FinalStage, StopTriggersFollowLeftAndRightOnly) {
  for (Key k : {Key::Up, Key::Left, Key::Right}) {
    key(k, true);
    w.frame();
    clearTriggers();
    key(k, false);
    w.frame();
    // Left and Right must set the trigger and Up must not, so a single comparison covers all three
    // keys.
    EXPECT_EQ(triggered("playerhenti"), k != Key::Up) << static_cast<int>(k);
  }
  // A released held control stops without a ground check.
  clearTriggers();
  // No frame runs after this call. The ninja stands on the ground, where a check would set
  // hentilompat, so its absence shows that none was made.
  call(ctl(), "PlayerMoveRight", false);
  EXPECT_TRUE(triggered("playerhenti"));
  EXPECT_FALSE(triggered("hentilompat"));
}

TEST_F(FinalStage, PausedKeysDoNothingButTheGroundIsStillChecked) {
  w.setTimeScale(0);
  key(Key::Left, true);
  key(Key::Up, true);
  // Picks up both keys before x is read and the triggers are cleared; the second frame is the one
  // examined.
  w.frame();
  const float before = x();
  clearTriggers();
  w.frame();
  EXPECT_EQ(x(), before);
  EXPECT_FALSE(triggered("melompat"));
  EXPECT_TRUE(triggered("hentilompat"));
  call(ctl(), "frozen");
  EXPECT_TRUE(triggered("die"));
}

TEST_F(FinalStage, EnemyContactsCostALife) {
  auto& d = *ninja().get<emberstone::Damage>();
  ctl().onTriggerEnter(*w.objects().findPath("Hazard"));
  EXPECT_EQ(d.lifeScoreCount, 2);
}

// --- lookups scene data left out

TEST(NinjaWithoutParts, ControllersLogAndSkipWhatIsMissing) {
  // One engine serves both passes, so the first bare ninja and its log lines are still there when
  // the second controller runs.
  ember::Engine w({"", "", 1});
  for (const char* type : {"player", "playerfinalstage"}) {
    ember::GameObject& o = w.createObject(std::string("Bare_") + type);
    auto& c = o.addComponent(ember::TypeRegistry::global().create(type));
    ember::GameObject& enemy = w.createObject("Spike");
    // The tag gets the contact past the enemy filter, so the handler goes on to look for Damage
    // and logs that there is none.
    enemy.setTag("enemy");
    w.input().keyEvent(Key::Left, true);
    w.input().keyEvent(Key::Up, true);
    w.frame();
    w.frame();
    // The results are not looked at: it is enough that each operation returns on a ninja without
    // body, animator or ground point.
    for (const char* op : {"gerakkiri", "gerakkanan", "gerakatas", "berhenti", "CheckIfGrounded"})
      ember::TypeRegistry::call(c, op);
    c.onTriggerEnter(enemy);
    c.onCollisionEnter(enemy);
    w.input().keyEvent(Key::Left, false);
    w.input().keyEvent(Key::Up, false);
    w.frame();
  }
  const auto& lines = w.log().lines();
  auto logged = [&](const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(logged("player: no groundCheckPosition on 'Bare_player'"));
  EXPECT_TRUE(logged("playerfinalstage: no physics body on 'Bare_playerfinalstage'"));
  EXPECT_TRUE(logged("no Damage component"));
  EXPECT_TRUE(logged("\"jump sound\""));
}

TEST(PushButtonWithoutNinja, PressLogsAndDoesNothing) {
  ember::Engine w({"", "", 1});
  ember::GameObject& b = w.createObject("tombollompat");
  b.addComponent(ember::TypeRegistry::global().create("tombol"));
  // Lets the button run its first-frame calls before the press, which here arrives by direct
  // handler calls and not through the input system.
  w.frame();
  b.components()[0]->onPointerDown({});
  b.components()[0]->onPointerUp({});
  ASSERT_FALSE(w.log().lines().empty());
  EXPECT_NE(w.log().lines()[0].find("no ninja"), std::string::npos);
}

struct NeedCase {
  const char* type;
  const char* object;
};
void PrintTo(const NeedCase& c, std::ostream* os) {
  *os << c.type << " needs " << c.object;
}

class SceneNeeds : public ::testing::TestWithParam<NeedCase> {};

TEST_P(SceneNeeds, LoadNamesTheMissingObject) {
  ember::Engine w({"", "", 1});
  ember::SceneLoader loader(w);
  ember::SceneLoader::Built built;
  // In this JSON notation a list of name and value pairs becomes an object, and the extra braces
  // around it make an array with that object as its one entry. The scene thus holds a lone Player
  // with one component, and the load must fail naming the object that component needs.
  const nlohmann::json scene = {
      {"objects", {{{"name", "Player"}, {"components", {{{"type", GetParam().type}}}}}}}};
  std::string err;
  EXPECT_FALSE(loader.buildJson(scene, "bare.json", built, err));
  EXPECT_NE(err.find(std::string("needs an object named \"") + GetParam().object + "\""),
            std::string::npos)
      << err;
}

INSTANTIATE_TEST_SUITE_P(Table, SceneNeeds,
                         ::testing::Values(NeedCase{"player", "jump sound"},
                                           NeedCase{"playerfinalstage", "jump sound"},
                                           NeedCase{"Damage", "LifeText"}),
                         [](const auto& i) { return std::string(i.param.type); });

}  // namespace
