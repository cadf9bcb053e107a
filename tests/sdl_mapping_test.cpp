// Device mapping of the SDL back end: keys, gamepad, stick, window and finger positions through
// the screen layout, the window as layout metrics, fingers, frame pacing.
#include <gtest/gtest.h>

#include "engine/input/KeyBindings.h"
#include "engine/sdl/InputMap.h"
#include "engine/store/Prefs.h"

using namespace ember;
using namespace ember::sdl;

TEST(SdlMapping, KeysAndAliases) {
  const struct {
    SDL_Scancode sc;
    std::optional<Key> key;
  } cases[] = {
      {SDL_SCANCODE_LEFT, Key::Left},      {SDL_SCANCODE_A, Key::Left},
      {SDL_SCANCODE_RIGHT, Key::Right},    {SDL_SCANCODE_D, Key::Right},
      {SDL_SCANCODE_UP, Key::Up},          {SDL_SCANCODE_W, Key::Up},
      {SDL_SCANCODE_SPACE, Key::Up},       {SDL_SCANCODE_F, Key::F},
      {SDL_SCANCODE_ESCAPE, Key::Escape},  {SDL_SCANCODE_P, Key::P},
      {SDL_SCANCODE_DOWN, std::nullopt},   {SDL_SCANCODE_S, std::nullopt},
      {SDL_SCANCODE_F11, std::nullopt},    {SDL_SCANCODE_F3, std::nullopt},
      {SDL_SCANCODE_RETURN, std::nullopt},
  };
  const Prefs defaults("");
  for (auto& c : cases)
    EXPECT_EQ(keyForScancode(c.sc, defaults), c.key) << SDL_GetScancodeName(c.sc);
}

// The player's bindings replace a key's defaults at once; Escape stays fixed.
TEST(SdlMapping, RemappedKeysAndButtons) {
  Prefs store("");
  store.setString("KeyJump", "Q");
  store.setString("KeyFire", "Left Shift");
  store.setString("PadFire", "b");
  const struct {
    SDL_Scancode sc;
    std::optional<Key> key;
  } keys[] = {
      {SDL_SCANCODE_Q, Key::Up},          {SDL_SCANCODE_UP, std::nullopt},
      {SDL_SCANCODE_SPACE, std::nullopt}, {SDL_SCANCODE_LSHIFT, Key::F},
      {SDL_SCANCODE_F, std::nullopt},     {SDL_SCANCODE_LEFT, Key::Left},
      {SDL_SCANCODE_ESCAPE, Key::Escape},
  };
  for (auto& c : keys) EXPECT_EQ(keyForScancode(c.sc, store), c.key) << SDL_GetScancodeName(c.sc);
  EXPECT_EQ(keyForGamepadButton(SDL_CONTROLLER_BUTTON_B, store), Key::F);
  EXPECT_EQ(keyForGamepadButton(SDL_CONTROLLER_BUTTON_X, store), std::nullopt);
  // Reset: the defaults again.
  resetBindings(store);
  EXPECT_EQ(keyForScancode(SDL_SCANCODE_SPACE, store), Key::Up);
  EXPECT_EQ(keyForGamepadButton(SDL_CONTROLLER_BUTTON_X, store), Key::F);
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
      {SDL_CONTROLLER_BUTTON_START, Key::P},  // the level's pause; Escape quits in the menus
      {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
      {SDL_CONTROLLER_BUTTON_B, std::nullopt},
      {SDL_CONTROLLER_BUTTON_Y, std::nullopt},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, std::nullopt},
  };
  const Prefs defaults("");
  for (auto& c : cases) EXPECT_EQ(keyForGamepadButton(c.b, defaults), c.key) << int(c.b);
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

TEST(SdlMapping, WindowPositionsToScreenUnits) {
  const struct {
    float winW, winH, outW, outH, px, py, sx, sy;
  } cases[] = {
      {1280, 720, 1280, 720, 640, 360, 0, 0},   // centre
      {1280, 720, 1280, 720, 0, 0, -640, 360},  // top left corner, y up
      {1280, 720, 1280, 720, 1280, 720, 640, -360},
      {1280, 720, 2560, 1440, 1280, 0, 640, 360},  // HiDPI: window units, twice the pixels
      {2340, 1080, 2340, 1080, 0, 0, -780, 360},   // a phone: the view is 1560 wide
      {1024, 768, 1024, 768, 0, 0, -640, 480},     // 4:3: 960 tall
      {1280, 1000, 1280, 1000, 640, 20, 0, 480},   // taller than 4:3: bars of 20 px above, below
      {1280, 1000, 1280, 1000, 640, 5, 0, 495},    // in the bar: beyond the view
      {2000, 720, 2000, 720, 160, 360, -840, 0},   // wider than 21:9: bars of 160 px at the sides
  };
  for (auto& c : cases) {
    const ScreenLayout lay(windowMetrics(c.winW, c.winH, c.outW, c.outH, 0, {}));
    const Vec2 s = windowToScreen(lay, c.px, c.py, c.winW, c.winH);
    EXPECT_NEAR(s.x, c.sx, 1e-3) << c.winW << "x" << c.winH << " at " << c.px << "," << c.py;
    EXPECT_NEAR(s.y, c.sy, 1e-3) << c.winW << "x" << c.winH << " at " << c.px << "," << c.py;
  }
  // A finger's normalised position goes the same way as a mouse in that window.
  const ScreenLayout phone(windowMetrics(2340, 1080, 2340, 1080, 0, {}));
  const Vec2 f = fingerToScreen(phone, 0.25f, 0.5f);
  EXPECT_NEAR(f.x, -390, 1e-3);
  EXPECT_NEAR(f.y, 0, 1e-3);
}

TEST(SdlMapping, WindowMetricsInOutputPixels) {
  // A HiDPI window: insets and density given per window unit come out per output pixel.
  ScreenMetrics m = windowMetrics(1280, 720, 2560, 1440, 0, {44, 0, 10, 20});
  EXPECT_EQ(m.width, 2560);
  EXPECT_EQ(m.height, 1440);
  EXPECT_EQ(m.safeArea, (Insets{88, 0, 20, 40}));
  EXPECT_EQ(m.dpi, 2 * ScreenLayout::kFallbackDpi);  // none reported
  EXPECT_EQ(windowMetrics(2340, 1080, 2340, 1080, 401, {}).dpi, 401);
  EXPECT_EQ(windowMetrics(2340, 1080, 2340, 1080, 20000, {}).dpi, ScreenLayout::kFallbackDpi);
  // A page reports 96 a CSS pixel times its pixel ratio: a phone's baseline a CSS pixel instead,
  // so that a control's size in CSS pixels does not change with the ratio.
  for (float ratio : {1.0f, 2.0f, 3.0f}) {
    const float css = 640, dpi = 96 * ratio;
    m = windowMetrics(css, 360, css * ratio, 360 * ratio, dpi, {}, DensitySource::Page);
    EXPECT_EQ(m.dpi, ratio * ScreenLayout::kFallbackDpi) << ratio;
    const ScreenLayout page(m);
    EXPECT_NEAR(page.touchNeed(110) * 110 * page.scale() / ratio,
                ScreenLayout::kMinTouchMm / 25.4f * ScreenLayout::kFallbackDpi, 1e-3)
        << ratio;
  }
  // No renderer output size yet: the window's own.
  m = windowMetrics(800, 600, 0, 0, 0, {});
  EXPECT_EQ(m.width, 800);
  EXPECT_EQ(m.height, 600);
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
