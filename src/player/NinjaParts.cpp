/*
 * Helpers shared by the ninja's controllers. Each takes the calling component, looks up what it
 * needs on that component's object and, if it is absent, logs that and returns without acting.
 */
#include "player/NinjaParts.h"

#include <string>

#include "core/Tags.h"
#include "engine/scene/World.h"
#include "player/Damage.h"

namespace emberstone::ninja {

namespace {
// The text names the component type, the part and the object path, so different gaps give
// different messages.
void missing(ember::Component& self, const std::string& what) {
  self.world().log().once(self.type().name + ": no " + what + " on '" + self.gameObject().path() +
                          "'; the step is skipped");
}
}  // namespace

ember::Animator* animator(ember::Component& self) {
  ember::Animator* a = self.gameObject().animator.get();
  if (!a) missing(self, "animation controller");
  return a;
}

ember::Body* body(ember::Component& self) {
  ember::Body* b = self.gameObject().body.get();
  if (!b) missing(self, "physics body");
  return b;
}

void setTrigger(ember::Component& self, std::string_view trigger) {
  if (auto* a = animator(self)) a->setTrigger(trigger);
}

void setBool(ember::Component& self, std::string_view name, bool value) {
  if (auto* a = animator(self)) a->setBool(name, value);
}

// The return value tells whether a ray was cast, not whether it hit. Callers must test it before
// acting on `grounded`, which may still hold an older result.
bool castGroundRay(ember::Component& self, const ember::ObjectRef& from, ember::LayerMask ground,
                   bool& grounded) {
  const ember::GameObject* point = from.get();
  if (!point) {
    missing(self, "groundCheckPosition");
    return false;
  }
  const ember::Vec2 start = point->transform.position().xy();
  grounded =
      static_cast<bool>(self.world().physics().raycast(start, {0, -1}, kGroundRay, ground.bits));
  return true;
}

void reportContact(ember::Component& self, const ember::GameObject& other) {
  // Other tags return before the lookup, so an object without `Damage` is only reported when a
  // hazard touches it.
  if (other.tag() != tags::kEnemy) return;
  if (auto* d = self.gameObject().get<Damage>())
    d->DealDamage();
  else
    missing(self, "Damage component");
}

}  // namespace emberstone::ninja
