/*
 * Registers the second weapon list, whose start behaviour is all inherited from `WeaponLoadout`.
 */
#include "player/GetWeapon1.h"

#include "engine/scene/TypeRegistry.h"

using emberstone::GetWeapon1;

EMBER_COMPONENT(GetWeapon1, t) {
  t.field("Weapon", static_cast<std::vector<ember::ObjectRef> GetWeapon1::*>(&GetWeapon1::Weapon));
}
