// A gamepad in a real window (Xvfb), in this process: SDL's virtual joystick, plugged in mid-level,
// plays Level1 (d-pad and stick move, south jumps, west throws), rumbles when a life is lost,
// pauses and resumes with Start, hides the touch controls and keyboard hints while in use (a
// touch brings the controls back), and unplugged during play pauses the level.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define EMBER_LSAN 1
#endif
#include <sstream>

#include "engine/input/Input.h"
#include "engine/media/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/sdl/SdlApp.h"
#include "player/Damage.h"
#include "support/XWindow.h"

namespace {

using namespace testing_support;

class VirtualPad : public XWindowTest {
 protected:
  void SetUp() override {
    XWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    useGameEnvironment();
    std::string err;
    ASSERT_TRUE(world.loadContent(err)) << err;
    ASSERT_TRUE(world.loadSceneNow("Level1", err)) << err;
    world.audio().setRecording(true);
#ifdef EMBER_LSAN
    // The X, D-Bus and GL libraries keep allocations to the end that the leak checker takes for
    // leaks (the window tests that run the binary turn it off for the child); the game's own
    // leaks are the headless runs' to find.
    __lsan_disable();
    lsanOff = true;
#endif
    // The level's start without a window: the ninja can move from frame 211.
    for (int i = 0; i < 240; ++i) world.frame();
    ember::sdl::Options opt;
    opt.vsync = false;
    session = ember::sdl::openSession(world, opt, [](ember::Engine&) { return true; });
    ASSERT_TRUE(session) << "no window";
    // X without a window manager gives the new window no focus, and a level that loses focus
    // pauses: focus it, and resume what its opening paused.
    std::string window;
    ASSERT_TRUE(until([&] {
      std::stringstream(xdo({"search", "--name", "^Emberstone$"})) >> window;
      return !window.empty();
    }));
    xdo({"windowfocus", "--sync", window});
    ASSERT_TRUE(frames(5));
    if (world.timeScale() == 0) {
      world.input().clickOn(*world.objects().findPath("Canvas/PauseBoard/ResumeButton"));
      ASSERT_TRUE(until([&] { return world.timeScale() == 1; }));
    }
  }
  void TearDown() override {
    if (pad) SDL_JoystickClose(pad);
    if (padIndex >= 0) SDL_JoystickDetachVirtual(padIndex);
    session.reset();
#ifdef EMBER_LSAN
    if (lsanOff) __lsan_enable();
#endif
  }

  // Display frames until `done` holds (false after 15 s).
  template <class F>
  bool until(F done) {
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (!done()) {
      if (Clock::now() > end || !session->step()) return false;
      SDL_Delay(2);
    }
    return true;
  }
  bool frames(uint64_t n) {
    const uint64_t target = world.time().frame() + n;
    return until([&] { return world.time().frame() >= target; });
  }

  void plugIn() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;  // button i is the controller's i
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.name = "Test pad";
    d.userdata = this;
    d.Rumble = [](void* self, Uint16 low, Uint16) {
      if (low > 0) ++static_cast<VirtualPad*>(self)->rumbles;
      return 0;
    };
    padIndex = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(padIndex, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(padIndex);
    ASSERT_TRUE(pad) << SDL_GetError();
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
  }
  void press(SDL_GameControllerButton b) {
    button(b, true);
    frames(3);
    button(b, false);
    frames(3);
  }

  ember::GameObject& at(const char* path) {
    return *world.objects().findPath(path);
  }
  float ninjaX() {
    return at("Player").transform.position().x;
  }
  float ninjaY() {
    return at("Player").transform.position().y;
  }
  int plays(const char* cue) {
    int n = 0;
    for (auto& r : world.audio().records())
      if (r.cue == cue && r.action == "play") n += static_cast<int>(r.repeat);
    return n;
  }

  ember::Engine world{{EMBER_CONTENT_DIR, "", 1}};
  std::unique_ptr<ember::sdl::Session> session;
  int padIndex = -1;
  SDL_Joystick* pad = nullptr;
  int rumbles = 0;
  bool lsanOff = false;
};

TEST_F(VirtualPad, HotPluggedItPlaysRumblesStartPausesAndUnpluggedTheLevelPauses) {
  ASSERT_TRUE(frames(10));
  ASSERT_TRUE(session->shown().touchControls) << "no pad or key yet";

  // Plugged in mid-level: the d-pad walks, the stick walks back, south jumps, west throws.
  plugIn();
  ASSERT_TRUE(frames(5));
  const float x0 = ninjaX();
  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  ASSERT_TRUE(frames(30));
  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_GT(ninjaX(), x0 + 1.5f) << "the d-pad walks (5 units a second)";
  EXPECT_FALSE(session->shown().touchControls) << "a pad in use: no touch controls";
  EXPECT_FALSE(session->shown().keyboardHints) << "nor keyboard hints";
  const float x1 = ninjaX();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32000);
  ASSERT_TRUE(frames(30));
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_LT(ninjaX(), x1 - 1.5f) << "the left stick walks";
  ASSERT_TRUE(frames(20));  // standing again
  const float y0 = ninjaY();
  const int jumps = plays("jump sound"), throws = plays("attack sound");
  button(SDL_CONTROLLER_BUTTON_A, true);
  float top = y0;
  until([&] {
    top = std::max(top, ninjaY());
    return world.time().frame() % 20 == 0 && top > y0 + 0.5f;
  });
  button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(plays("jump sound"), jumps + 1);
  EXPECT_GT(top, y0 + 0.5f) << "south jumps";
  press(SDL_CONTROLLER_BUTTON_X);
  EXPECT_GT(plays("attack sound"), throws) << "west throws";

  // A life lost rumbles the pad.
  world.objects().findPath("Player")->get<emberstone::Damage>()->DealDamage();
  ASSERT_TRUE(until([&] { return rumbles > 0; })) << "no rumble on a life lost";

  // Start pauses (after the pause button's 0.2 s) and resumes.
  press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(until([&] { return world.timeScale() == 0; })) << "Start does not pause";
  EXPECT_TRUE(at("Canvas/PauseBoard").activeInHierarchy());
  press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(until([&] { return world.timeScale() == 1; })) << "Start does not resume";

  // A touch brings the touch controls back (and keeps the keyboard hints away).
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f, e.tfinger.y = 0.1f;
  SDL_PushEvent(&e);
  e.type = SDL_FINGERUP;
  SDL_PushEvent(&e);
  ASSERT_TRUE(frames(3));
  EXPECT_TRUE(session->shown().touchControls);
  EXPECT_FALSE(session->shown().keyboardHints);

  // Used again, then unplugged during play: the level waits paused.
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_FALSE(session->shown().touchControls);
  SDL_JoystickClose(pad);
  pad = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(padIndex), 0) << SDL_GetError();
  padIndex = -1;
  ASSERT_TRUE(until([&] { return world.timeScale() == 0; })) << "unplugged, the game goes on";
  EXPECT_TRUE(at("Canvas/PauseBoard").activeInHierarchy());
  EXPECT_FALSE(at("Canvas/ButtonPause").activeInHierarchy());
}

}  // namespace
