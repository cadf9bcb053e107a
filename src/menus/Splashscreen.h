// The splash scene's component: `Splash` loads the main menu at once; the splash scene's data
// decides when to call it (an animation event, for example).
#pragma once

#include "engine/scene/Component.h"

namespace emberstone {

class Splashscreen : public ember::Component {
 public:
  void Splash();
};

}  // namespace emberstone
