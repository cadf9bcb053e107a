#include "progress/portalunlock.h"

#include "engine/Prefs.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

void portalunlock::onStart() {
  ember::Prefs& p = world().prefs();
  const auto earthBoss = store::unlockKey(store::kEarth, 29);
  const auto fireBoss = store::unlockKey(store::kFire, 29);
  auto openFire = [&] {
    setActive(world(), ElementalPortalFire, true, "portalunlock.ElementalPortalFire");
    setActive(world(), ElementalPortalFireblank, false, "portalunlock.ElementalPortalFireblank");
  };
  auto showComingSoon = [&] {
    setActive(world(), Comingsoon, true, "portalunlock.Comingsoon");
    setActive(world(), Comingsoon2, true, "portalunlock.Comingsoon2");
  };
  if (store::read(p, earthBoss) == 1) openFire();
  if (store::present(p, earthBoss)) openFire();
  if (store::read(p, fireBoss) == 1) showComingSoon();
  if (store::present(p, fireBoss)) showComingSoon();
}

}  // namespace emberstone

using emberstone::portalunlock;

EMBER_COMPONENT(portalunlock, t) {
  t.field("ElementalPortalFire", &portalunlock::ElementalPortalFire)
      .field("ElementalPortalFireblank", &portalunlock::ElementalPortalFireblank)
      .field("Comingsoon", &portalunlock::Comingsoon)
      .field("Comingsoon2", &portalunlock::Comingsoon2);
}
