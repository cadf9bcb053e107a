/*
 * Keeps one away flag per world and acts only when it flips, telling the input layer and, on
 * leaving, the store.
 */
#include "engine/input/Focus.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"

namespace ember {

namespace {
struct FocusState {
  bool away = false;
};
}  // namespace

void enterBackground(World& world) {
  bool& away = world.runState<FocusState>().away;
  if (away) return;
  away = true;
  world.input().focusChanged(false);
  // The releases are only queued here; Input::beginFrame applies them in the next input phase.
  world.input().releaseKeys(KeySource::Keyboard);
  world.input().releaseKeys(KeySource::Gamepad);
  world.prefs().commit();
}

void enterForeground(World& world) {
  bool& away = world.runState<FocusState>().away;
  if (!away) return;
  away = false;
  world.input().focusChanged(true);
}

bool inBackground(World& world) {
  return world.runState<FocusState>().away;
}

}  // namespace ember
