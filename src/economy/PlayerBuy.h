// Shows the selection entries of the items bought in the shop and hides the others, every frame
// from the sold keys: the second ninja (with its running figure) and the four weapons.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class PlayerBuy : public ember::Component {
 public:
  ember::ObjectRef ninja2;                              // selection entry of the second ninja
  ember::ObjectRef weapon1, weapon2, weapon3, weapon4;  // kunai, shuriken, fuma, katana entries
  ember::ObjectRef ninjagirlrun;  // running figure of the second ninja, shown once bought
  int ninja2Sold = 0, kunaiSold = 0, shurikenSold = 0, fumaSold = 0, katanaSold = 0;

  void onUpdate() override;
};

}  // namespace emberstone
