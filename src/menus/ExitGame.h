// In any scene that carries it, the Escape key quits the game at once: no sound, no wait,
// whatever the time scale.
#pragma once

#include "engine/scene/Component.h"

namespace emberstone {

class ExitGame : public ember::Component {
 public:
  void onUpdate() override;
};

}  // namespace emberstone
