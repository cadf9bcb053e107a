// Writes "levelReached" (build index + 1) when an object tagged "Player" enters its trigger in
// three-dimensional physics. The game's physics is two-dimensional and never reports such a
// contact, so `onTriggerEnter3D` is only reached by a direct call; nothing reads the key.
#pragma once

#include "engine/scene/Component.h"

namespace emberstone {

class goal : public ember::Component {
 public:
  int unlock = 0;  // build index + 1, set before the first frame

  void onStart() override;
  void onTriggerEnter3D(ember::GameObject& other);
};

}  // namespace emberstone
