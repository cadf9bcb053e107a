// Drops one coin into the level after a random wait: each `Copy` call waits 30..130 s of game
// time (uniform) and then copies the `coin` template at this object's position and rotation.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class Copycoin : public ember::Component {
 public:
  ember::ObjectRef coin;  // template of the coin to drop

  void Copy();

 private:
  ember::Task copy();
};

}  // namespace emberstone
