// A real window (Xvfb) in this process, away from the player: uncovered while it has no focus
// (the window over it closed while the player is elsewhere), its still picture is drawn again,
// or the window keeps showing what covered it until something moves or the player clicks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define EMBER_LSAN 1
#endif
#include <sstream>

#include "engine/scene/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "support/XWindow.h"

namespace {

using namespace testing_support;

class AwayWindow : public XWindowTest {
 protected:
  void SetUp() override {
    XWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    useGameEnvironment();
    std::string err;
    ASSERT_TRUE(world.loadContent(err)) << err;
    ASSERT_TRUE(world.loadSceneNow("Main", err)) << err;
#ifdef EMBER_LSAN
    // The X, D-Bus and GL libraries keep allocations to the end that the leak checker takes for
    // leaks; the game's own leaks are the headless runs' to find.
    __lsan_disable();
    lsanOff = true;
#endif
    ember::sdl::Options opt;
    opt.vsync = false;
    session = ember::sdl::openSession(world, opt, [](ember::Engine&) { return true; });
    ASSERT_TRUE(session) << "no window";
  }
  void TearDown() override {
    session.reset();
#ifdef EMBER_LSAN
    if (lsanOff) __lsan_enable();
#endif
  }

  // One display frame: the step and its pacing, as the window driver runs them.
  bool step() {
    const bool on = session->step();
    session->pace(0);
    return on;
  }
  static void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }

  ember::Engine world{{EMBER_CONTENT_DIR, "", 1}};
  std::unique_ptr<ember::sdl::Session> session;
  bool lsanOff = false;
};

TEST_F(AwayWindow, UncoveredWhileAwayItDrawsItsStillPictureAgain) {
  // The menu's first pictures, then a still menu that presents nothing more.
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(step());
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // another window took the focus
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(step());
  const uint64_t still = session->presents();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(step());
  ASSERT_EQ(session->presents(), still) << "a still menu away from the player presents nothing";
  // The window over it closes: X asks for the uncovered part, which the away loop takes.
  windowEvent(SDL_WINDOWEVENT_EXPOSED);
  session->pace(0);
  ASSERT_TRUE(step());
  EXPECT_EQ(session->presents(), still + 1);
}

}  // namespace
