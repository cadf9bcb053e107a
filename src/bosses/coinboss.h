// The stone boss's five coins. Before its first frame the component reads the health of the
// StoneBossHealth on its own object into a value shared for the whole run (not reset by a scene
// load); from then on, every frame, it shows Coin1..Coin5 while that value is 0 or less. It does
// not read the health again.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

// The boss health last read by any coinboss component, for the whole run.
struct CoinBossHealth {
  int healthboss = 0;
};

class coinboss : public ember::Component {
 public:
  ember::ObjectRef Coin1, Coin2, Coin3, Coin4, Coin5;  // picked up as collectable coins

  void onStart() override;
  void onUpdate() override;

  static int& healthboss(ember::World& w);
  static void describe(ember::TypeBuilder<coinboss>& t);
};

}  // namespace emberstone
