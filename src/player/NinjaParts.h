// What both ninja controllers (`player`, `playerfinalstage`) and the lives component need from
// the ninja's object: its animation controller, its physics body, the ground ray and the hand-off
// of hazard contacts. A part that scene data left out is logged once and the step is skipped.
#pragma once

#include <string_view>

#include "engine/media/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone::ninja {

// The animation controller of the component's own object; null (logged once) when it has none.
ember::Animator* animator(ember::Component& self);
// The physics body of the component's own object; null (logged once) when it has none.
ember::Body* body(ember::Component& self);

void setTrigger(ember::Component& self, std::string_view trigger);
void setBool(ember::Component& self, std::string_view name, bool value);

// Ground ray length below the ground-check point, world units.
inline constexpr float kGroundRay = 0.1f;
// Casts the ground ray straight down from `from`'s world position against `ground`. False when
// there is no ground-check point to cast from (logged once); `grounded` is then left as it was.
bool castGroundRay(ember::Component& self, const ember::ObjectRef& from, ember::LayerMask ground,
                   bool& grounded);

// Every hazard tagged "enemy" that begins touching the ninja is handed to the `Damage` on the
// component's own object; any other tag is ignored.
void reportContact(ember::Component& self, const ember::GameObject& other);

}  // namespace emberstone::ninja
