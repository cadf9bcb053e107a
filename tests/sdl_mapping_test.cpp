// Device mapping of the SDL back end: keys, gamepad, stick, letterbox, fingers, frame pacing.
#include <gtest/gtest.h>

#include "engine/sdl/InputMap.h"

using namespace ember;
using namespace ember::sdl;

TEST(SdlMapping, KeysAndAliases) {
  const struct {
    SDL_Scancode sc;
    std::optional<Key> key;
  } cases[] = {
      {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_A, Key::Left},
      {SDL_SCANCODE_RIGHT, Key::Right},   {SDL_SCANCODE_D, Key::Right},
      {SDL_SCANCODE_UP, Key::Up},         {SDL_SCANCODE_W, Key::Up},
      {SDL_SCANCODE_SPACE, Key::Up},      {SDL_SCANCODE_F, Key::F},
      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_DOWN, std::nullopt},
      {SDL_SCANCODE_S, std::nullopt},     {SDL_SCANCODE_F11, std::nullopt},
      {SDL_SCANCODE_F3, std::nullopt},    {SDL_SCANCODE_RETURN, std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(keyForScancode(c.sc), c.key) << SDL_GetScancodeName(c.sc);
}

TEST(SdlMapping, GamepadButtons) {
  const struct {
    SDL_GameControllerButton b;
    std::optional<Key> key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
      {SDL_CONTROLLER_BUTTON_A, Key::Up},
      {SDL_CONTROLLER_BUTTON_X, Key::F},
      {SDL_CONTROLLER_BUTTON_START, Key::Escape},
      {SDL_CONTROLLER_BUTTON_B, std::nullopt},
      {SDL_CONTROLLER_BUTTON_Y, std::nullopt},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, std::nullopt},
      {SDL_CONTROLLER_BUTTON_BACK, std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(keyForGamepadButton(c.b), c.key) << int(c.b);
}

TEST(SdlMapping, StickNeedsAFirmPush) {
  const struct {
    int16_t x, y;
    bool left, right, up;
  } cases[] = {
      {0, 0, false, false, false},         {-8000, 3000, false, false, false},  // drift
      {-20000, 0, true, false, false},     {32767, 0, false, true, false},
      {0, -20000, false, false, false},    {0, -32768, false, false, true},
      {-32768, -32768, true, false, true}, {0, 32767, false, false, false},  // down: nothing
  };
  for (auto& c : cases) {
    const StickKeys k = keysForStick(c.x, c.y);
    EXPECT_EQ(k.left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(k.right, c.right) << c.x << "," << c.y;
    EXPECT_EQ(k.up, c.up) << c.x << "," << c.y;
  }
}

TEST(SdlMapping, LetterboxWindowToScreen) {
  const struct {
    float winW, winH, px, py, sx, sy;
  } cases[] = {
      {1280, 720, 640, 360, 0, 0},   // centre
      {1280, 720, 0, 0, -640, 360},  // top left corner, y up
      {1280, 720, 1280, 720, 640, -360},
      {2560, 1440, 2560, 0, 640, 360},  // HiDPI / twice the size
      {1280, 1000, 640, 140, 0, 360},   // tall window: bars above and below (140 px each)
      {1280, 1000, 0, 500, -640, 0},
      {1280, 1000, 640, 40, 0, 460},   // in the top bar: beyond the picture
      {2000, 720, 360, 360, -640, 0},  // wide window: bars left and right (360 px each)
      {2000, 720, 1640, 0, 640, 360},
  };
  for (auto& c : cases) {
    const Vec2 s = windowToScreen(Letterbox::fit(c.winW, c.winH), c.px, c.py);
    EXPECT_NEAR(s.x, c.sx, 1e-3) << c.winW << "x" << c.winH << " at " << c.px << "," << c.py;
    EXPECT_NEAR(s.y, c.sy, 1e-3) << c.winW << "x" << c.winH << " at " << c.px << "," << c.py;
  }
  // A finger's normalised position goes the same way as a mouse in that window.
  const Letterbox lb = Letterbox::fit(1280, 1000);
  const Vec2 f = fingerToScreen(lb, 0.25f, 0.5f, 1280, 1000);
  EXPECT_NEAR(f.x, -320, 1e-3);
  EXPECT_NEAR(f.y, 0, 1e-3);
  // Round trip through the logical picture.
  const Vec2 l = screenToLogical({-320, 100});
  EXPECT_NEAR(l.x, 320, 1e-3);
  EXPECT_NEAR(l.y, 260, 1e-3);
}

TEST(SdlMapping, RouterMergesDevicesHoldingOneKey) {
  KeyRouter r;
  const uint32_t arrow = keyboardSource(SDL_SCANCODE_LEFT), a = keyboardSource(SDL_SCANCODE_A);
  const uint32_t pad = gamepadSource(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(r.press(arrow, Key::Left), std::optional<bool>(true));
  EXPECT_EQ(r.press(pad, Key::Left), std::nullopt);      // already held: no second edge
  EXPECT_EQ(r.press(arrow, Key::Left), std::nullopt);    // same source twice
  EXPECT_EQ(r.release(arrow, Key::Left), std::nullopt);  // the pad still holds it
  EXPECT_TRUE(r.held(Key::Left));
  EXPECT_EQ(r.release(a, Key::Left), std::nullopt);  // never pressed
  EXPECT_EQ(r.release(pad, Key::Left), std::optional<bool>(false));
  EXPECT_FALSE(r.held(Key::Left));
  r.press(a, Key::Left);
  r.press(keyboardSource(SDL_SCANCODE_F), Key::F);
  const auto up = r.releaseAll();
  EXPECT_EQ(up, (std::vector<Key>{Key::Left, Key::F}));
  EXPECT_EQ(r.press(a, Key::Left), std::optional<bool>(true));  // fresh after focus loss
}

TEST(SdlMapping, FingersGetTheirOwnPointers) {
  FingerPointers f;
  EXPECT_EQ(f.down(1001), 1);
  EXPECT_EQ(f.down(2002), 2);
  EXPECT_EQ(f.down(1001), 1);  // repeated down: same pointer
  EXPECT_EQ(f.up(1001), std::optional<int>(1));
  EXPECT_EQ(f.up(1001), std::nullopt);
  EXPECT_EQ(f.down(3003), 1);  // lowest free number again
  EXPECT_EQ(f.find(2002), std::optional<int>(2));
  EXPECT_EQ(f.find(4004), std::nullopt);
}

TEST(SdlMapping, PacerStepsFixedFramesWithACap) {
  FramePacer p;
  const double s = 1.0 / 60;
  EXPECT_EQ(p.advance(s), 1);
  EXPECT_EQ(p.advance(s + 0.0003), 1);  // vsync jitter: still one
  EXPECT_EQ(p.advance(s - 0.0003), 1);
  EXPECT_EQ(p.advance(1.0 / 120), 0);  // 120 Hz display: every other picture steps
  EXPECT_EQ(p.advance(1.0 / 120), 1);
  EXPECT_EQ(p.advance(3 * s), 3);
  EXPECT_EQ(p.advance(2.0), 5);  // a stall: capped, the rest dropped
  EXPECT_EQ(p.advance(0), 0);
  EXPECT_EQ(p.advance(-1), 0);
  p.reset();
  EXPECT_EQ(p.advance(0.5 * s), 0);
  EXPECT_EQ(p.advance(0.5 * s), 1);
}
