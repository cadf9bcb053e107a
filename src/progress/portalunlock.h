// On the screen with the world portals: opens the fire world's portal once the earth boss stage
// is unlocked ("Level29" = 1), or once the player has already been in the fire world (any
// "Fire" + N = 1), and shows two further objects once the fire boss stage is unlocked
// ("Fire29" = 1). A stored 0 is a lock, not an unlock: the level lists write 0 for every locked
// button they show, so a mere look at the earth list must not open the fire world.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class portalunlock : public ember::Component {
 public:
  ember::ObjectRef ElementalPortalFire;       // the open portal to the fire world
  ember::ObjectRef ElementalPortalFireblank;  // shown in its place while the fire world is locked
  ember::ObjectRef Comingsoon;
  ember::ObjectRef Comingsoon2;

  void onStart() override;
};

}  // namespace emberstone
