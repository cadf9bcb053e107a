/*
 * Starts the clock and prepares the scene's number, which a contact with the player's tag then
 * writes to the store.
 */
#include "progress/goal.h"

#include "core/Tags.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/StoreKeys.h"

namespace emberstone {

void goal::onStart() {
  world().setTimeScale(1);
  // Scene index 4 gives 5.
  unlock = world().sceneIndex() + 1;
}

void goal::onTriggerEnter3D(ember::GameObject& other) {
  if (other.tag() == tags::kPlayer) store::write(world().prefs(), store::kLevelReached, unlock);
}

}  // namespace emberstone

using emberstone::goal;

EMBER_COMPONENT(goal, t) {
  t.field("unlock", &goal::unlock);
}
