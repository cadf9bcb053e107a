/*
 * Reads the stored weapon number once at start and activates the entry with that index, for each
 * component type derived from `WeaponLoadout`.
 */
#include "player/GetWeapon.h"

#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

void WeaponLoadout::onStart() {
  ember::World& w = world();
  currentWeapon = w.prefs().getInt(store::kCurrentWeapon.text, currentWeapon);
  w.log().line("weapon" + std::to_string(currentWeapon));
  // A value outside the list activates nothing.
  if (currentWeapon >= 0 && static_cast<size_t>(currentWeapon) < Weapon.size())
    setActive(w, Weapon[static_cast<size_t>(currentWeapon)], true, "GetWeapon.Weapon");
}

}  // namespace emberstone

using emberstone::GetWeapon;

EMBER_COMPONENT(GetWeapon, t) {
  // `Weapon` is declared in the base, so its member pointer has the base's type; the cast turns it
  // into one of `GetWeapon`.
  t.field("Weapon", static_cast<std::vector<ember::ObjectRef> GetWeapon::*>(&GetWeapon::Weapon));
}
