// Unlocks a world's boss stage from wherever scene data places it: `finalnextstage` writes 1
// under "Level29", `finalnextstage2` under "Fire29", before their first frame. Nothing else.
#pragma once

#include "engine/scene/Component.h"

namespace emberstone {

class finalnextstage : public ember::Component {
 public:
  void onStart() override;
};

class finalnextstage2 : public ember::Component {
 public:
  void onStart() override;
};

}  // namespace emberstone
