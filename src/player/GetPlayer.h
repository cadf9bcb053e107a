// Brings up the character chosen in the shop ("currentPlayer": 0 first ninja, 1 second) once,
// before its first frame: the ninja itself and the controls, panel pictures and running icon
// that belong to it. Logs "player" + the number.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class GetPlayer : public ember::Component {
 public:
  std::vector<ember::ObjectRef> Player;  // the level's characters, by stored value
  ember::ObjectRef Buttoncontroller, Buttoncontroller2;
  ember::ObjectRef gameoverninja, gameoverninjamei;
  ember::ObjectRef nextstageninja, nextstageninjamei;
  ember::ObjectRef iconrun, iconrunmei;

  void onStart() override;

 private:
  int currentPlayer = 0;
};

}  // namespace emberstone
