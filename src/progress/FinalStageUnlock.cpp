/*
 * Each component writes 1 under its own world's boss-stage key as it starts, without looking at
 * the scene or the stored progress, so being started is the whole condition.
 */
#include "progress/FinalStageUnlock.h"

#include "core/LevelCount.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/StoreKeys.h"

namespace emberstone {

void finalnextstage::onStart() {
  store::write(world().prefs(), store::unlockKey(store::kEarth, kBossStage), 1);
}

void finalnextstage2::onStart() {
  store::write(world().prefs(), store::unlockKey(store::kFire, kBossStage), 1);
}

}  // namespace emberstone

using emberstone::finalnextstage;
using emberstone::finalnextstage2;

EMBER_COMPONENT(finalnextstage, t) {}
EMBER_COMPONENT(finalnextstage2, t) {}
