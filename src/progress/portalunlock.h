// On the screen with the world portals: opens the fire world's portal once the earth boss
// stage has an unlock flag, and shows two further objects once the fire boss stage has one.
// A stored 0 counts as well as a 1 (the earth level list writes 0 for a locked "29" button):
// the presence of the key is enough.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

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
