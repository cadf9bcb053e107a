// Menu navigation: the press-animated buttons of the main menu, world selection and back, the
// options board, quitting, and the splash.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "fixtures/menus/MenusHarness.h"
#include "menus/MenuButtons.h"
#include "menus/Splashscreen.h"

using menus_test::Harness;
using menus_test::waitFrames;
using namespace emberstone;

namespace {

// The constructor runs one frame, because a button takes its base scale in its first frame. A test
// that wants to act before that must build a plain Harness, as the last test here does.
struct MainMenu : Harness {
  MainMenu() : Harness("Main", "main_menu.json") { frames(1); }
};
struct WorldSelect : Harness {
  WorldSelect() : Harness("SelectWorld", "select_world.json") { frames(1); }
};

}  // namespace

// Each scene-loading button: its press look, what it loads, after how long, with which cue.
TEST(MenuButtons, ReleaseRestoresPlaysAndLoadsAfterItsWait) {
  struct Case {
    const char* fixture;
    const char* button;
    float pressedX, pressedY;  // scale while pressed
    const char* cue;
    // Seconds of game time between release and load, which waitFrames turns into frames.
    double wait;
    const char* scene;
  };
  // The pressed scales are the resting scale over 1.1, and the earth portal and Back double that.
  // The portal rests at 10 by 11 and goes to about 18.18 by 20; Back goes from 0.6 by 0.8 to about
  // 1.09 by 1.45. Those two grow when pressed.
  const Case cases[] = {
      {"main_menu.json", "Menu/Start", 2 / 1.1f, 3 / 1.1f, "button sound", 0.2, "SelectWorld"},
      {"main_menu.json", "Menu/Shop", 1.5f / 1.1f, 1.5f / 1.1f, "button sound", 0.2, "Shop"},
      {"select_world.json", "EarthPortal", 2 * 10 / 1.1f, 2 * 11 / 1.1f, "PortalEnter sound", 1.0,
       "SelectLevelEarth"},
      {"select_world.json", "FireWorld", 4 / 1.1f, 2 / 1.1f, "button sound", 0.5,
       "SelectLevelFire"},
      {"select_world.json", "Back", 2 * 0.6f / 1.1f, 2 * 0.8f / 1.1f, "buttonback", 0.3, "Main"},
  };
  // Each case gets a harness of its own, since a load replaces the scene its button lives in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Harness h(std::string(c.fixture) == "main_menu.json" ? "Main" : "SelectWorld", c.fixture);
    h.frames(1);
    const ember::Vec3 base = h.scale(c.button);
    // The pointer calls go through the common component type, so one loop can drive different
    // button types. This needs the button to be the first component on its object.
    auto& button = *h.at(c.button).components().front();

    button.onPointerDown(h.ev);
    EXPECT_SCALE(h, c.button, c.pressedX, c.pressedY);
    button.onPointerUp(h.ev);
    EXPECT_SCALE(h, c.button, base.x, base.y);
    EXPECT_EQ(h.cueCount(c.cue, "play"), 1);
    // Release only starts the wait; a load already counted here would mean the wait was skipped.
    EXPECT_EQ(h.loadCount(), 0u);

    const int n = h.framesUntilLoad();
    // The lower bound catches a wait cut short, the upper one leaves a single frame of slack for
    // where in the frame the wait begins and ends.
    EXPECT_GE(n, waitFrames(c.wait));
    EXPECT_LE(n, waitFrames(c.wait) + 1);
    EXPECT_EQ(h.lastLoad(), c.scene);
    EXPECT_EQ(h.loadCount(), 1u);
  }
}

TEST(MenuButtons, HighlightShowsOnPressAndHoverAndHidesOnReleaseAndLeave) {
  struct Case {
    const char* fixture;
    const char* button;
    const char* highlight;
    bool hover;  // hover and leave switch the highlight too
  };
  const Case cases[] = {
      {"main_menu.json", "Menu/Start", "Menu/StartClick", true},
      {"main_menu.json", "Menu/Shop", "Menu/ShopClick", true},
      {"main_menu.json", "Menu/Exit", "Menu/ExitClick", true},
      {"select_world.json", "EarthPortal", "EarthGlow", true},
      {"select_world.json", "FireWorld", "FireGlow", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Harness h(std::string(c.fixture) == "main_menu.json" ? "Main" : "SelectWorld", c.fixture);
    h.frames(1);
    auto& button = *h.at(c.button).components().front();
    button.onPointerHover(h.ev);
    // For FireWorld this expects the glow to stay hidden under a hover, so its glow can only come
    // from the press below.
    EXPECT_EQ(h.active(c.highlight), c.hover);
    button.onPointerLeave(h.ev);
    EXPECT_FALSE(h.active(c.highlight));
    button.onPointerDown(h.ev);
    EXPECT_TRUE(h.active(c.highlight));
    button.onPointerUp(h.ev);
    EXPECT_FALSE(h.active(c.highlight));
  }
}

TEST(MenuButtons, ReleasingInAFrozenGameSetsTimeScaleOneAndStillLoads) {
  MainMenu h;
  h.w.setTimeScale(0);
  auto& start = h.comp<buttonmenustart>("Menu/Start");
  start.onPointerDown(h.ev);
  start.onPointerUp(h.ev);
  // Checked before any frame runs, so the release itself must restore the time scale. A wait
  // counted in scaled time would never end at 0, as the frozen exit button shows further down.
  EXPECT_EQ(h.w.timeScale(), 1.0f);
  const int n = h.framesUntilLoad();
  EXPECT_GE(n, waitFrames(0.2));
  EXPECT_LE(n, waitFrames(0.2) + 1);
  EXPECT_EQ(h.lastLoad(), "SelectWorld");
}

TEST(MenuButtons, ALeaveOrASecondPressDuringTheWaitCancelsNothing) {
  WorldSelect h;
  auto& back = h.comp<buttonback>("Back");
  back.onPointerDown(h.ev);
  back.onPointerUp(h.ev);
  // Five frames keep the second press inside the 0.3 second wait of the first.
  h.frames(5);
  back.onPointerDown(h.ev);
  back.onPointerUp(h.ev);
  back.onPointerLeave(h.ev);
  // Counted from the second release, so the run goes past the end of both waits, with six frames
  // to spare after the later one.
  h.frames(waitFrames(0.3) + 6);
  // The scene load happens at the end of the frame of the first wait; the first load replaces
  // the scene (and with it the second sequence).
  EXPECT_EQ(h.w.loads().back().scene, "Main");
  EXPECT_EQ(h.w.sceneName(), "Main");
}

TEST(MenuButtons, UnknownSceneNameIsLoggedAndNothingLoads) {
  WorldSelect h;
  auto& lost = h.comp<buttonback>("Lost");
  lost.onPointerDown(h.ev);
  lost.onPointerUp(h.ev);
  // Two frames more than the wait, so that a missing load cannot be mistaken for a late one.
  h.frames(waitFrames(0.3) + 2);
  EXPECT_EQ(h.loadCount(), 0u);
  EXPECT_EQ(h.w.sceneName(), "SelectWorld");
}

TEST(MenuButtons, HoverScalesOfWorldPortalAndBackAreAbsolute) {
  WorldSelect h;
  auto& portal = h.comp<buttonselectworld>("EarthPortal");
  portal.onPointerHover(h.ev);
  // The hover size is no common factor of the resting one: 18 / 10 is 1.8 but 17 / 11 is about
  // 1.55. Both axes therefore need their own check.
  EXPECT_SCALE(h, "EarthPortal", 18, 17);
  portal.onPointerLeave(h.ev);
  EXPECT_SCALE(h, "EarthPortal", 10, 11);
  portal.onPointerDown(h.ev);
  // About 1.82 times the base scale.
  EXPECT_NEAR(h.scale("EarthPortal").x / 10, 1.818f, 1e-3);

  auto& back = h.comp<buttonback>("Back");
  back.onPointerHover(h.ev);
  EXPECT_SCALE(h, "Back", 1, 1);
  back.onPointerLeave(h.ev);
  EXPECT_SCALE(h, "Back", 0.6f, 0.8f);
  EXPECT_EQ(h.cueCount("buttonback", "play"), 0);  // hover and leave make no sound
}

TEST(MenuButtons, PressAndReleaseArriveThroughTheButtonsCollider) {
  MainMenu h;
  // Unlike the direct calls elsewhere, this press goes through the input system and reaches the
  // button only when a frame runs, hence the frame before the checks.
  const int touch = h.w.input().pressOn(h.at("Menu/Start"));
  h.frames(1);
  EXPECT_TRUE(h.active("Menu/StartClick"));
  EXPECT_SCALE(h, "Menu/Start", 2 / 1.1f, 3 / 1.1f);
  ASSERT_TRUE(h.w.input().releaseOn(h.at("Menu/Start"))) << "touch " << touch;
  // The release is delivered inside the frames being counted, so the bound is one frame looser
  // than in the direct-call tests.
  EXPECT_GE(h.framesUntilLoad(), waitFrames(0.2) - 1);
  EXPECT_EQ(h.lastLoad(), "SelectWorld");
  EXPECT_EQ(h.cueCount("button sound", "play"), 1);
}

TEST(OptionsBoard, OpensOnPressHidesMenuOnReleaseAndCloseRestoresIt) {
  MainMenu h;
  const char* const menu[] = {"Menu/Start", "Menu/Shop", "Menu/Options", "Menu/Exit"};
  auto& options = h.comp<buttonoption>("Menu/Options");
  options.onPointerHover(h.ev);
  EXPECT_TRUE(h.active("Menu/OptionsClick"));
  options.onPointerDown(h.ev);
  EXPECT_TRUE(h.active("Board"));
  // The press opens the board but leaves the menu up; only the release hides the menu buttons.
  for (const char* b : menu) EXPECT_TRUE(h.active(b)) << b;
  options.onPointerUp(h.ev);
  for (const char* b : menu) EXPECT_FALSE(h.active(b)) << b;
  EXPECT_SCALE(h, "Menu/Options", 1, 1);
  EXPECT_EQ(h.cueCount("button sound", "play"), 1);
  // Gives the close button on the newly shown board its first frame, so that its base scale is set
  // before it is pressed.
  h.frames(1);

  auto& close = h.comp<buttonx>("Board/Close");
  close.onPointerHover(h.ev);  // no hover look
  EXPECT_EQ(h.scale("Board/Close").x, 0.5f);
  close.onPointerDown(h.ev);
  EXPECT_SCALE(h, "Board/Close", 0.5f / 1.1f, 0.5f / 1.1f);
  close.onPointerUp(h.ev);
  EXPECT_FALSE(h.active("Board"));
  for (const char* b : menu) EXPECT_TRUE(h.active(b)) << b;
  EXPECT_SCALE(h, "Board/Close", 0.5f, 0.5f);
  EXPECT_EQ(h.cueCount("buttonback", "play"), 1);
  // Long enough to show that neither opening nor closing the board has left a delayed load behind.
  h.frames(30);
  EXPECT_EQ(h.loadCount(), 0u);
}

TEST(Quitting, ExitButtonQuitsOneScaledSecondLaterAndLeavesTheTimeScale) {
  MainMenu h;
  auto& exit = h.comp<buttonexit>("Menu/Exit");
  exit.onPointerDown(h.ev);
  exit.onPointerUp(h.ev);
  EXPECT_SCALE(h, "Menu/Exit", 1.1f, 2.2f);
  EXPECT_EQ(h.cueCount("button sound", "play"), 1);
  const int n = h.framesUntilQuit();
  EXPECT_GE(n, waitFrames(1.0));
  EXPECT_LE(n, waitFrames(1.0) + 1);

  // Frozen: the exit button does not unfreeze the game, so its wait never ends.
  MainMenu frozen;
  frozen.w.setTimeScale(0);
  auto& e2 = frozen.comp<buttonexit>("Menu/Exit");
  e2.onPointerDown(frozen.ev);
  e2.onPointerUp(frozen.ev);
  EXPECT_EQ(frozen.w.timeScale(), 0.0f);
  // No quit within 120 frames gives -1.
  EXPECT_EQ(frozen.framesUntilQuit(120), -1);
}

TEST(Quitting, EscapeQuitsAtOnceOnlyWhereExitGameIs) {
  WorldSelect h;
  // With time frozen, a quit one frame later shows that Escape goes through no scaled wait, unlike
  // the exit button.
  h.w.setTimeScale(0);
  h.w.input().keyEvent(ember::Key::Escape, true);
  h.frames(1);
  EXPECT_TRUE(h.w.quitRequested());
  EXPECT_TRUE(h.w.audio().records().empty());  // no sound

  MainMenu none;  // no ExitGame in this scene
  none.w.input().keyEvent(ember::Key::Escape, true);
  none.frames(3);
  EXPECT_FALSE(none.w.quitRequested());
}

TEST(Splash, SplashLoadsMainAtOnce) {
  WorldSelect h;
  EXPECT_EQ(h.loadCount(), 0u);  // nothing on its own
  // Calls the operation by its registered name; the assertion stops the test if nothing on the
  // object answers to it.
  ASSERT_TRUE(ember::TypeRegistry::callOnObject(h.at("Splash"), "Splash"));
  // A requested load is carried out at the end of a frame, so one frame is needed before it shows.
  h.frames(1);
  EXPECT_EQ(h.lastLoad(), "Main");
}

TEST(MenuButtons, AHoverBeforeTheFirstFrameDoesNotBecomeTheBaseScale) {
  // A pointer resting where a button appears reaches it in the frame's input phase, before its
  // first frame.
  Harness h("SelectWorld", "select_world.json");
  // Built on the plain Harness because WorldSelect would already have run the first frame.
  auto& portal = h.comp<buttonselectworld>("EarthPortal");
  portal.onPointerHover(h.ev);
  h.frames(1);
  portal.onPointerLeave(h.ev);
  EXPECT_SCALE(h, "EarthPortal", 10, 11);
  // The hover has set the scale to 18 by 17 by the time the first frame runs. Had the button taken
  // its base from the scale it found then, these would be 18 and 17 and the portal would never
  // shrink back.
  EXPECT_EQ(portal.x, 10);
  EXPECT_EQ(portal.y, 11);
}
