// The shop's loadout as it is stored, shown every frame: the ninja and weapon slots picture the
// stored choice (no choice yet: the first ninja and the levels' default weapon), and the choice
// boards mark the chosen entry. SelectPlayer still makes and stores the choice.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class LoadoutMarks : public ember::Component {
 public:
  std::vector<ember::ObjectRef> ninjaSlot;    // the slot's pictures: first ninja, second ninja
  std::vector<ember::ObjectRef> weaponSlot;   // the slot's pictures: kunai .. katana
  std::vector<ember::ObjectRef> ninjaMarks;   // "chosen" marks on the ninja board's entries
  std::vector<ember::ObjectRef> weaponMarks;  // "chosen" marks on the weapon board's entries
  int defaultWeapon = 1;  // what a level arms with before any choice ("currentWeapon" 0): kunai

  void onUpdate() override;
};

}  // namespace emberstone
