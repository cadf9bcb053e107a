// Touch play on a phone-shaped screen: three fingers hold move, jump and fire at once through the
// input layer, on the controls where the anchored, finger-sized layout puts them.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneCatalogue.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldHarness.h"

namespace {

struct ThreeFingers : testing_support::WorldHarness, ::testing::Test {
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(
        w.animation().loadControllers(std::string(EMBER_TEST_DIR) + "/fixtures/player/anim", err))
        << err;
    w.scenes().add("Level", std::string(EMBER_TEST_DIR) + "/fixtures/screens/three_fingers.json");
    load("Level");
    // A 6.4-inch phone held sideways: 2340x1080 at 400 dpi, a notch on the left.
    ember::ScreenMetrics m;
    m.width = 2340, m.height = 1080, m.dpi = 400, m.safeArea = {100, 0, 0, 0};
    w.ui().setScreen(m);
    frames(20);  // the ninja settles on the ground
  }
  ember::Vec2 where(std::string_view path, ember::Vec2 nudge = {}) {
    ember::Vec2 c, h;
    EXPECT_TRUE(w.ui().screenRect(at(path), c, h));
    return c + nudge;
  }
  ember::Vec2 half(std::string_view path) {
    ember::Vec2 c, h;
    EXPECT_TRUE(w.ui().screenRect(at(path), c, h));
    return h;
  }
  ember::Vec2 ninja() { return at("Player").transform.position().xy(); }
  int thrown() { return static_cast<int>(w.findAllWithTag("shoot").size()); }
};

TEST_F(ThreeFingers, MoveJumpAndFireHeldAtOnce) {
  const char* kRight = "Canvas/Controls/tombolkanan";
  const char* kJump = "Canvas/Controls/tombollompat";
  const char* kFire = "Canvas/Controls/FireKunai";
  // The controls sit at the screen's corners, not where the 16:9 picture would have them.
  EXPECT_GT(where(kFire).x, 545);
  EXPECT_LT(where(kRight).x, -440);
  // 9 mm at 400 dpi is 94.5 px, 63 units: the 110-unit controls are large enough as they are.
  EXPECT_FLOAT_EQ(half(kRight).x, 55);

  const ember::Vec2 start = ninja();
  ember::Input& in = w.input();
  // Three fingers in one frame; the jump finger lands a little outside the drawn button.
  in.pointerDown(1, where(kRight));
  in.pointerDown(2, where(kJump, {0, half(kJump).y + 10}));
  in.pointerDown(3, where(kFire, {-20, 30}));
  w.frame();
  EXPECT_EQ(in.pressedObject(1), &at(kRight));
  EXPECT_EQ(in.pressedObject(2), &at(kJump));
  EXPECT_EQ(in.pressedObject(3), &at(kFire));
  EXPECT_EQ(cueCount("jump sound", "play"), 1);
  frames(15);
  EXPECT_GT(ninja().x, start.x + 0.5f) << "the right finger runs the ninja";
  EXPECT_GT(ninja().y, start.y + 0.5f) << "the jump finger lifted it";
  EXPECT_EQ(thrown(), 0) << "the fire button throws when its finger lifts";

  // The fire finger lifts while the other two hold on: a kunai, and the run goes on.
  in.pointerUp(3, where(kFire, {-20, 30}));
  w.frame();
  EXPECT_EQ(thrown(), 1);
  EXPECT_EQ(cueCount("attack sound", "play"), 1);
  const float x = ninja().x;
  frames(10);
  EXPECT_GT(ninja().x, x + 0.5f);
  EXPECT_TRUE(in.pointerIsDown(1) && in.pointerIsDown(2));
  EXPECT_EQ(cueCount("jump sound", "play"), 1) << "a held jump finger jumps once";
}

}  // namespace
