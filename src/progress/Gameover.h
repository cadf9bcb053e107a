// The game-over screen: hides both on-screen movement controls the first time it shows.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class Gameover : public ember::Component {
 public:
  ember::ObjectRef buttoncontroller1;
  ember::ObjectRef buttoncontroller2;

  void onStart() override;
};

}  // namespace emberstone
