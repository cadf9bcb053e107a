// Collectable coins: +1 to the shared balance when the object named "Player" touches one (no
// other name collects). `coin` drifts left 0.07 units per running frame on the line y = -3.1;
// `coinfinal` stays where it is.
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
