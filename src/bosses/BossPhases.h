// The fight's phases as the damage bar fills, for the boss's animation controller: every frame
// it sets the booleans "phase1" (health above `phase2`), "phase2" (at or below `phase2`, above
// `phase3`) and "phase3" (at or below `phase3`) from the boss health component on its own
// object; all three stay false until the fight begins (the intro enables that component). What
// a phase changes (which attack clips play, how many throws and casts they hold, what the boss
// does while it waits) is the controller's: clip events and transitions on these booleans.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class BossPhases : public ember::Component {
 public:
  int phase2 = 10;  // health at or below which the second phase begins
  int phase3 = 5;   // and the third

  void onUpdate() override;
  static void describe(ember::TypeBuilder<BossPhases>& t);
};

}  // namespace emberstone
