/*
 * Shared helpers for the buttons: scale changes around a recorded base, switching of referenced
 * objects, cues and delayed scene loads.
 */
#include "menus/PressAnimatedButton.h"

#include <utility>

#include "core/Cues.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/Switch.h"

namespace emberstone {

void PressAnimatedButton::storeBaseScale() {
  // Recorded once only; a later call could take a shrunken or hovered scale for the base.
  if (baseStored_) return;
  baseStored_ = true;
  const ember::Vec3 s = gameObject().transform.localScale();
  x = s.x;
  y = s.y;
}

void PressAnimatedButton::setScale(float sx, float sy) {
  storeBaseScale();
  gameObject().transform.setLocalScale({sx, sy, 0});
}

void PressAnimatedButton::shrink() {
  setScale(x / kPressShrink, y / kPressShrink);
}
void PressAnimatedButton::enlarge() {
  // Twice the size that shrink() gives.
  setScale(2 * x / kPressShrink, 2 * y / kPressShrink);
}
void PressAnimatedButton::restore() {
  setScale(x, y);
}

void PressAnimatedButton::setActive(const ember::ObjectRef& ref, bool on, std::string_view field) {
  // Qualified because this member hides the free function of the same name.
  emberstone::setActive(world(), ref, on, type().name + "." + std::string(field));
}
void PressAnimatedButton::show(const ember::ObjectRef& ref, std::string_view field) {
  setActive(ref, true, field);
}
void PressAnimatedButton::hide(const ember::ObjectRef& ref, std::string_view field) {
  setActive(ref, false, field);
}

void PressAnimatedButton::playCue(std::string_view cue) {
  cues::play(world(), cue);
}

void PressAnimatedButton::startSceneLoad(std::string_view name, double seconds, std::string scene) {
  // Set first, so that the wait also ends when the button was released in a frozen game.
  world().setTimeScale(1);
  // The scene name is moved along by value, so the coroutine owns it throughout the wait and the
  // caller's string may go away.
  startSequence(name, loadAfter(seconds, std::move(scene)));
}

ember::Task PressAnimatedButton::loadAfter(double seconds, std::string scene) {
  co_await ember::Seconds{seconds};
  world().loadScene(scene);
}

}  // namespace emberstone
