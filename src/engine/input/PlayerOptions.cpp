/*
 * Reads the player's options from the store, brings the percentages into range and hands the
 * results to the touch layout and the haptics. applyPlayerOptions starts from the store on each
 * call and keeps nothing in between.
 */
#include "engine/input/PlayerOptions.h"

#include "engine/input/Haptics.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"

namespace ember {

namespace options {

namespace {
int within(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace

int touchSizePercent(const Prefs& store) {
  // Clamped on reading, so a stored 500 acts as 150 while the store keeps 500.
  return within(store.getInt(kTouchSize, 100), kTouchSizeMin, kTouchSizeMax);
}

int touchOpacityPercent(const Prefs& store) {
  return within(store.getInt(kTouchOpacity, 100), kTouchOpacityMin, kTouchOpacityMax);
}

bool flag(const Prefs& store, std::string_view key) {
  // Any nonzero number counts as on.
  return store.getInt(key, key == kTouchLeftHanded ? 0 : 1) != 0;
}

TouchStyle touchStyle(const Prefs& store) {
  TouchStyle s;
  s.size = static_cast<float>(touchSizePercent(store)) / 100.0f;
  s.opacity = static_cast<float>(touchOpacityPercent(store)) / 100.0f;
  s.leftHanded = flag(store, kTouchLeftHanded);
  return s;
}

}  // namespace options

void applyPlayerOptions(Engine& world) {
  const Prefs& store = world.prefs();
  world.ui().setTouchStyle(options::touchStyle(store));
  world.haptics().setEnabled(options::flag(store, options::kHaptics));
}

}  // namespace ember
