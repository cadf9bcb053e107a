// Collectable coins: +1 to the shared balance when the playing ninja touches one: the object
// named "Player" (the first ninja), "Player2" (the second) or "Playergirl" (the second ninja's
// sensor in the fire world). Nothing else collects. `coin` drifts left 0.07 units per running
// frame on the line y = -3.1; `coinfinal` stays where it is.
#pragma once

#include "engine/scene/Component.h"

namespace emberstone {

class CollectableCoin : public ember::Component {
 public:
  void onTriggerEnter(ember::GameObject& other) override;
};

class coinfinal : public CollectableCoin {};

class coin : public CollectableCoin {
 public:
  void onUpdate() override;
};

}  // namespace emberstone
