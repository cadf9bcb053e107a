// Clean-up triggers at the level's edges: a hazard carries its collider on a child named after
// its kind; when that child enters, the whole hazard (the child's parent) is removed, silently.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

// Removes every hazard kind: "block", "Kunai", "shuriken", "Arrow", "Fireball", "meteor",
// "firestone", "Fire" (exact, case-sensitive).
class destroy : public ember::Component {
 public:
  void onTriggerEnter(ember::GameObject& other) override;
};

// Removes kunai hazards only ("Kunai").
class Blockdestroy : public ember::Component {
 public:
  void onTriggerEnter(ember::GameObject& other) override;
};

}  // namespace emberstone
