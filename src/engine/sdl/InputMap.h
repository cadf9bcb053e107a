// The player's devices mapped to the game's inputs, as pure functions that need no window:
// keys and gamepad buttons to game keys, window positions and touch positions to screen units
// (reference resolution, (0, 0) at the centre, y up) through the screen layout, the window's
// size, density and safe area as the layout's metrics, and a router that merges several devices
// holding the same game key.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/ScreenLayout.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"

namespace ember::sdl {

constexpr float kLogicalW = 1280, kLogicalH = 720;

// The player's key bindings in `store` (KeyBindings.h; by default arrow keys, F, P, with WASD
// and Space as aliases, by position whatever the layout); Escape and a phone's back key are fixed.
std::optional<Key> keyForScancode(SDL_Scancode sc, const Prefs& store);
// The bindings again (by default d-pad to arrows, south (A) to Up, west (X) to F, start to P, the
// level's pause button); back is Escape, fixed.
std::optional<Key> keyForGamepadButton(SDL_GameControllerButton b, const Prefs& store);
// The names bindings use: SDL's scancode and button names.
const char* scancodeName(SDL_Scancode sc);
const char* gamepadButtonName(SDL_GameControllerButton b);
// The left stick past half deflection: left, right, up (SDL's y axis points down).
struct StickKeys {
  bool left = false, right = false, up = false;
};
StickKeys keysForStick(int16_t x, int16_t y);

// What SDL's display density means where the game runs. A native window's is the display's,
// per window unit. A page's is no measurement: CSS's nominal 96 a CSS pixel times the device
// pixel ratio, per device pixel already, so scaling it by the ratio again doubled the controls
// at 2x; a page's screen is taken as a phone's baseline instead, whatever its ratio.
enum class DensitySource { Display, Page };
#ifdef __EMSCRIPTEN__
inline constexpr DensitySource kDensitySource = DensitySource::Page;
#else
inline constexpr DensitySource kDensitySource = DensitySource::Display;
#endif

// The window as the screen layout sees it: its output in pixels, the safe area (given in window
// units, like the window's size) and the density. `reportedDpi` is the display's, per window
// unit; outside 50..1000 (or unknown: 0), and always in a page, it counts as
// ScreenLayout::kFallbackDpi a window unit (a CSS pixel).
ScreenMetrics windowMetrics(float windowW, float windowH, float outputW, float outputH,
                            float reportedDpi, Insets safeAreaWindowUnits,
                            DensitySource source = kDensitySource);
// A window position (the units of the window's size) to screen units.
Vec2 windowToScreen(const ScreenLayout& lay, float wx, float wy, float windowW, float windowH);
// A finger's normalised window position (0..1 each way) to screen units.
Vec2 fingerToScreen(const ScreenLayout& lay, float nx, float ny);
// Screen units to logical pixels (top-left origin, y down).
inline Vec2 screenToLogical(Vec2 s) {
  return {kLogicalW / 2 + s.x, kLogicalH / 2 - s.y};
}

// Several devices may hold one game key at once (arrow key and d-pad): the game sees it held
// while any of them holds it, and one edge each way. Sources are any distinct numbers.
class KeyRouter {
 public:
  // The edge to feed to Input::keyEvent, if the union changed.
  std::optional<bool> press(uint32_t source, Key k);
  std::optional<bool> release(uint32_t source, Key k);
  // Every held key released (focus lost): the keys that went up.
  std::vector<Key> releaseAll();
  bool held(Key k) const { return !holders_[static_cast<size_t>(k)].empty(); }

 private:
  std::array<std::vector<uint32_t>, static_cast<size_t>(Key::Count)> holders_;
};

// Source numbers for the router.
inline uint32_t keyboardSource(SDL_Scancode sc) {
  return static_cast<uint32_t>(sc);
}
inline uint32_t gamepadSource(SDL_JoystickID pad, int control) {
  return 0x10000u + static_cast<uint32_t>(pad) * 64u + static_cast<uint32_t>(control);
}
constexpr int kStickLeft = 40, kStickRight = 41, kStickUp = 42;  // gamepad "controls" past buttons

// Fingers to pointer numbers: the mouse is pointer 0, each finger the lowest free number from 1.
class FingerPointers {
 public:
  int down(SDL_FingerID f);
  std::optional<int> find(SDL_FingerID f) const;
  std::optional<int> up(SDL_FingerID f);

 private:
  std::vector<std::pair<SDL_FingerID, int>> live_;
};

}  // namespace ember::sdl
