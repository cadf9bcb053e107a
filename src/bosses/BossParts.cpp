/*
 * Carries out single steps of a boss fight for a component, which passes itself as `c` so that the
 * log can name it. Each step first checks the reference or part it needs; if that is absent, it
 * reports through logMissing and changes nothing. Callers therefore need a null check only on the
 * pointers that findNamed and spawnAt return.
 */
#include "bosses/BossParts.h"

#include "engine/media/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"

namespace emberstone::boss {

std::string who(const ember::Component& c, std::string_view field) {
  return c.type().name + "." + std::string(field);
}

// The damage bar comes here from an update that runs every frame, hence `once` rather than a plain
// log line.
void logMissing(ember::Component& c, std::string_view what) {
  c.world().log().once(c.type().name + " on '" + c.gameObject().path() + "': " + std::string(what) +
                       "; step skipped");
}

ember::GameObject* findNamed(ember::Component& c, std::string_view objectName) {
  ember::GameObject* o = c.world().find(objectName);
  if (!o) logMissing(c, "no active object named '" + std::string(objectName) + "'");
  return o;
}

// With a full health of 20 and 15 left, the fill is 1 - 15 / 20 = 0.25. `fullHealth` must not be
// 0, as it is the divisor.
void showDamage(ember::Component& c, const ember::ObjectRef& lifefill, int health,
                float fullHealth) {
  ember::GameObject* bar = lifefill.get();
  if (!bar || !bar->image) {
    logMissing(c, "lifefill is not set to an image");
    return;
  }
  // Above 1 (health below 0) the image keeps it at full.
  bar->image->setFill(1.0f - static_cast<float>(health) / fullHealth);
}

ember::GameObject* spawnAt(ember::Component& c, const ember::ObjectRef& tmpl,
                           std::string_view tmplField, const ember::ObjectRef& point,
                           std::string_view pointField, float rotationDeg) {
  const ember::GameObject* t = tmpl.get();
  if (!t) {
    logMissing(c, "template '" + std::string(tmplField) + "' is not set");
    return nullptr;
  }
  // Both references are checked before anything is created, so a missing spawn point leaves no
  // stray copy in the scene.
  const ember::GameObject* p = point.get();
  if (!p) {
    logMissing(c, "spawn point '" + std::string(pointField) + "' is not set");
    return nullptr;
  }
  return &c.world().instantiate(*t, p->transform.position(), rotationDeg);
}

void push(ember::Component& c, ember::GameObject& copy, ember::Vec2 force) {
  if (copy.body)
    copy.body->addForce(force, ember::ForceMode::Continuous);
  else
    logMissing(c, "the copy '" + copy.name() + "' has no physics body to push");
}

// `obj` may be null: the boss drivers pass null when they found no animator, and that ends in the
// log line.
void playState(ember::Component& c, ember::GameObject* obj, std::string_view state) {
  if (obj && obj->animator)
    obj->animator->play(state);
  else
    logMissing(c, "no animation controller to play '" + std::string(state) + "'");
}

void setShown(ember::Component& c, const ember::ObjectRef& obj, std::string_view field, bool on) {
  if (ember::GameObject* o = obj.get())
    o->setActive(on);
  else
    logMissing(c, std::string(field) + " is not set (or its object is gone)");
}

// The death relies on this: the cool-down after the killing hit sets canDamage again, and the
// disabled collider is what keeps further hits from counting.
void disableOwnCollider(ember::Component& c) {
  if (c.gameObject().collider)
    c.gameObject().collider->setEnabled(false);
  else
    logMissing(c, "no collider to switch off");
}

}  // namespace emberstone::boss
