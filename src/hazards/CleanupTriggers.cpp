#include "hazards/CleanupTriggers.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/scene/World.h"

namespace emberstone {

namespace {

constexpr std::array<std::string_view, 8> kHazardChildNames{
    "block", "Kunai", "shuriken", "Arrow", "Fireball", "meteor", "firestone", "Fire"};

// Destroys the hazard whose named child entered; a named object without a parent is left
// alone (there is no hazard around it to remove).
void removeHazardOf(ember::Component& trigger, ember::GameObject& child) {
  if (ember::GameObject* hazard = child.parent()) {
    trigger.world().destroy(*hazard);
  } else {
    trigger.world().log().once(trigger.type().name + ": '" + child.name() +
                               "' entered without a parent hazard; left in place");
  }
}

}  // namespace

void destroy::onTriggerEnter(ember::GameObject& other) {
  // Every name is compared each time; a name matches at most once.
  for (std::string_view name : kHazardChildNames)
    if (other.name() == name) removeHazardOf(*this, other);
}

void Blockdestroy::onTriggerEnter(ember::GameObject& other) {
  if (other.name() == "Kunai") removeHazardOf(*this, other);
}

}  // namespace emberstone

using emberstone::Blockdestroy;
using emberstone::destroy;
EMBER_COMPONENT(destroy, t) {}
EMBER_COMPONENT(Blockdestroy, t) {}
