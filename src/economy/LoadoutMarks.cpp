/*
 * Turns the two stored choices into pictures and marks through one helper. Each choice is read
 * once per update and fed to both its slot and its board, so the two agree. No earlier choice is
 * remembered here, so a newly stored one needs no notification.
 */
#include "economy/LoadoutMarks.h"

#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {
// Entry `chosen` of `list` on, the others off (all off for a choice outside the list).
void mark(ember::World& w, const std::vector<ember::ObjectRef>& list, int chosen, const char* who) {
  for (size_t i = 0; i < list.size(); ++i)
    setActive(w, list[i], static_cast<int>(i) == chosen,
              std::string("LoadoutMarks.") + who + "[" + std::to_string(i) + "]");
}
}  // namespace

void LoadoutMarks::onUpdate() {
  ember::World& w = world();
  const int player = store::read(w.prefs(), store::kCurrentPlayer);
  int weapon = store::read(w.prefs(), store::kCurrentWeapon);
  // Display only: the default is not written back, so the store still says 0.
  if (weapon == 0) weapon = defaultWeapon;
  mark(w, ninjaSlot, player, "ninjaSlot");
  mark(w, ninjaMarks, player, "ninjaMarks");
  // Weapons are stored from 1 but listed from 0: weapon 3 lights index 2. Players are stored from
  // 0 already.
  mark(w, weaponSlot, weapon - 1, "weaponSlot");
  mark(w, weaponMarks, weapon - 1, "weaponMarks");
}

}  // namespace emberstone

using emberstone::LoadoutMarks;

EMBER_COMPONENT(LoadoutMarks, t) {
  t.field("ninjaSlot", &LoadoutMarks::ninjaSlot)
      .field("weaponSlot", &LoadoutMarks::weaponSlot)
      .field("ninjaMarks", &LoadoutMarks::ninjaMarks)
      .field("weaponMarks", &LoadoutMarks::weaponMarks)
      .field("defaultWeapon", &LoadoutMarks::defaultWeapon);
}
