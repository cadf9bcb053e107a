/*
 * Turns raw SDL input into game keys, screen units and pointer numbers. The key lookups settle the
 * fixed keys first and leave the rest to the player's bindings, found by SDL's names.
 * windowMetrics() makes the pixel metrics that the two position functions read back from the
 * layout. KeyRouter and FingerPointers keep state between events, so a press needs its matching
 * release, or releaseAll(), to free what it took.
 */
#include "engine/sdl/InputMap.h"

#include <algorithm>

namespace ember::sdl {

std::optional<Key> keyForScancode(SDL_Scancode sc, const Prefs& store) {
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_AC_BACK:  // a phone's back button
      return Key::Back;
    case SDL_SCANCODE_UNKNOWN:
      return std::nullopt;
    default:
      return boundKey(store, KeyDevice::Keyboard, scancodeName(sc));
  }
}

std::optional<Key> keyForGamepadButton(SDL_GameControllerButton b, const Prefs& store) {
  // Settled before the lookup, so a binding for this button has no effect.
  if (b == SDL_CONTROLLER_BUTTON_BACK) return Key::Escape;
  if (b <= SDL_CONTROLLER_BUTTON_INVALID || b >= SDL_CONTROLLER_BUTTON_MAX) return std::nullopt;
  return boundKey(store, KeyDevice::Gamepad, gamepadButtonName(b));
}

const char* scancodeName(SDL_Scancode sc) {
  return SDL_GetScancodeName(sc);  // "" for a key without a name
}

const char* gamepadButtonName(SDL_GameControllerButton b) {
  const char* n = SDL_GameControllerGetStringForButton(b);
  return n ? n : "";
}

StickKeys keysForStick(int16_t x, int16_t y) {
  constexpr int kHalf = 16384;  // half deflection: a resting stick's drift never moves the ninja
  StickKeys k;
  k.left = x <= -kHalf;
  k.right = x >= kHalf;
  // That is -24576: a stick at -20000 walks when pushed sideways but does not jump when pushed up.
  k.up = y <= -kHalf - 8192;  // jumping wants a firmer push than walking
  return k;
}

ScreenMetrics windowMetrics(float ww, float wh, float ow, float oh, float dpi, Insets in,
                            DensitySource source) {
  ScreenMetrics m;
  m.width = ow > 0 ? ow : ww;
  m.height = oh > 0 ? oh : wh;
  // Output pixels per window unit, or 1 when the window's size is unknown. A 400 x 300 window with
  // an 800 x 600 output gives 2, so a top inset of 20 becomes 40 and a density of 160 becomes 320.
  const float rx = ww > 0 ? m.width / ww : 1, ry = wh > 0 ? m.height / wh : 1;
  m.safeArea = {in.left * rx, in.top * ry, in.right * rx, in.bottom * ry};
  // Virtual machines report anything; a page's figure says nothing about the glass.
  const bool plausible = source == DensitySource::Display && dpi >= 50 && dpi <= 1000;
  m.dpi = (plausible ? dpi : ScreenLayout::kFallbackDpi) * rx;
  return m;
}

Vec2 windowToScreen(const ScreenLayout& lay, float wx, float wy, float ww, float wh) {
  const ScreenMetrics& m = lay.metrics();
  const float rx = ww > 0 ? m.width / ww : 1, ry = wh > 0 ? m.height / wh : 1;
  return lay.toScreen({wx * rx, wy * ry});
}

Vec2 fingerToScreen(const ScreenLayout& lay, float nx, float ny) {
  return lay.toScreen({nx * lay.metrics().width, ny * lay.metrics().height});
}

std::optional<bool> KeyRouter::press(uint32_t source, Key k) {
  auto& h = holders_[static_cast<size_t>(k)];
  // A repeated press from a source that already holds the key changes nothing. With an arrow key
  // and the d-pad on one game key, the first press returns true and the second nothing; the first
  // release returns nothing and the last one false.
  if (std::find(h.begin(), h.end(), source) != h.end()) return std::nullopt;
  h.push_back(source);
  if (h.size() == 1) return true;
  return std::nullopt;
}

std::optional<bool> KeyRouter::release(uint32_t source, Key k) {
  auto& h = holders_[static_cast<size_t>(k)];
  auto it = std::find(h.begin(), h.end(), source);
  // Also the case after releaseAll(): the late release of a key still physically down gives no
  // second edge.
  if (it == h.end()) return std::nullopt;
  h.erase(it);
  if (h.empty()) return false;
  return std::nullopt;
}

std::vector<Key> KeyRouter::releaseAll() {
  std::vector<Key> up;
  for (size_t i = 0; i < holders_.size(); ++i)
    if (!holders_[i].empty()) {
      holders_[i].clear();
      up.push_back(static_cast<Key>(i));
    }
  return up;
}

int FingerPointers::down(SDL_FingerID f) {
  if (auto p = find(f)) return *p;
  // With fingers 1 and 2 down, lifting the first frees its number, and the next finger becomes 1
  // again while the other stays 2.
  int n = 1;
  while (std::any_of(live_.begin(), live_.end(), [&](auto& e) { return e.second == n; })) ++n;
  live_.emplace_back(f, n);
  return n;
}

std::optional<int> FingerPointers::find(SDL_FingerID f) const {
  for (auto& e : live_)
    if (e.first == f) return e.second;
  return std::nullopt;
}

std::optional<int> FingerPointers::up(SDL_FingerID f) {
  for (auto it = live_.begin(); it != live_.end(); ++it)
    if (it->first == f) {
      const int n = it->second;
      live_.erase(it);
      return n;
    }
  return std::nullopt;
}

}  // namespace ember::sdl
