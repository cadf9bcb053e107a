// Switching referenced scene objects on and off. A reference that scene data left unset, or
// whose object is gone, is logged once and the step is skipped; the steps after it still run.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace emberstone {

// `who` names the component and field for the log ("portal.Nextstage").
inline void setActive(ember::World& w, const ember::ObjectRef& ref, bool on, std::string_view who) {
  if (ember::GameObject* o = ref.get()) {
    o->setActive(on);
    return;
  }
  w.log().once(std::string(who) + " is not set (or its object is gone); step skipped");
}

}  // namespace emberstone
