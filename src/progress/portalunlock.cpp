#include "progress/portalunlock.h"

#include "core/LevelCount.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "progress/LevelNumber.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {

// A player who has unlocked any fire level has been through the earth boss (or keeps a store
// from before the earth boss flag was strict): the fire world stays open for them.
bool anyFireLevelOpen(const ember::Prefs& p) {
  for (int n = 1; n <= kLevelAmount; ++n)
    if (store::read(p, store::unlockKey(store::kFire, n)) == 1) return true;
  return false;
}

}  // namespace

void portalunlock::onStart() {
  const ember::Prefs& p = world().prefs();
  const bool earthBossOpen = store::read(p, store::unlockKey(store::kEarth, kBossStage)) == 1;
  if (earthBossOpen || anyFireLevelOpen(p)) {
    setActive(world(), ElementalPortalFire, true, "portalunlock.ElementalPortalFire");
    setActive(world(), ElementalPortalFireblank, false, "portalunlock.ElementalPortalFireblank");
  }
  if (store::read(p, store::unlockKey(store::kFire, kBossStage)) == 1) {
    setActive(world(), Comingsoon, true, "portalunlock.Comingsoon");
    setActive(world(), Comingsoon2, true, "portalunlock.Comingsoon2");
  }
}

}  // namespace emberstone

using emberstone::portalunlock;

EMBER_COMPONENT(portalunlock, t) {
  t.field("ElementalPortalFire", &portalunlock::ElementalPortalFire)
      .field("ElementalPortalFireblank", &portalunlock::ElementalPortalFireblank)
      .field("Comingsoon", &portalunlock::Comingsoon)
      .field("Comingsoon2", &portalunlock::Comingsoon2);
}
