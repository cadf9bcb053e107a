// Brings up the weapon chosen in the shop ("currentWeapon": 0 none yet, 1 kunai .. 4 katana)
// once, before its first frame (in a boss stage, when the boss intro first enables it):
// activates that entry of `Weapon` and leaves the others as they are. Logs "weapon" + the
// number. `GetWeapon1` is the same for a second list.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class WeaponLoadout : public ember::Component {
 public:
  std::vector<ember::ObjectRef> Weapon;  // the level's weapon entries, by stored value

  void onStart() override;

  int chosen() const { return currentWeapon; }

 private:
  int currentWeapon = 0;
};

class GetWeapon : public WeaponLoadout {};

}  // namespace emberstone
