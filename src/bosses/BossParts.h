// Small pieces the two boss fights share: the damage bar, throws from a spawn point, animation
// states, switching boss components on and off. Every lookup that finds nothing is logged once
// and its step skipped, so a stage with a missing piece plays on instead of stopping.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace emberstone::boss {

// `who` reads "Type.field" in the log.
std::string who(const ember::Component& c, std::string_view field);

// The damage bar: fill = 1 - health / fullHealth (an empty bar at full health).
void showDamage(ember::Component& c, const ember::ObjectRef& lifefill, int health,
                float fullHealth);

// A copy of `tmpl` at the world position of `point`, turned by `rotationDeg`; null (logged)
// when either is missing.
ember::GameObject* spawnAt(ember::Component& c, const ember::ObjectRef& tmpl,
                           std::string_view tmplField, const ember::ObjectRef& point,
                           std::string_view pointField, float rotationDeg);

// One push in continuous-force mode (the force acting for one physics step).
void push(ember::Component& c, ember::GameObject& copy, ember::Vec2 force);

// Plays an animation state on `obj` (logged when it has no animation controller).
void playState(ember::Component& c, ember::GameObject* obj, std::string_view state);

// Enables the component of type T on the object named `objectName`.
template <class T>
void enableOn(ember::Component& c, std::string_view objectName, std::string_view typeName);

// Shows or hides a referenced object.
void setShown(ember::Component& c, const ember::ObjectRef& obj, std::string_view field, bool on);

// Disables the collider of the component's own object.
void disableOwnCollider(ember::Component& c);

// --- template definitions

void logMissing(ember::Component& c, std::string_view what);
ember::GameObject* findNamed(ember::Component& c, std::string_view objectName);

template <class T>
void enableOn(ember::Component& c, std::string_view objectName, std::string_view typeName) {
  ember::GameObject* o = findNamed(c, objectName);
  if (!o) return;
  if (T* t = o->get<T>())
    t->setEnabled(true);
  else
    logMissing(c, "no " + std::string(typeName) + " on '" + std::string(objectName) + "'");
}

}  // namespace emberstone::boss
