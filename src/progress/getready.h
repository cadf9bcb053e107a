// The level's start screen: plays "ready sound", and 3.5 s of game time later hides itself and
// switches on the gameplay, the four hazard spawners and the four first hazards.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class getready : public ember::Component {
 public:
  ember::ObjectRef Gameplaymanager;
  ember::ObjectRef Getready;
  ember::ObjectRef copyblock, copykunai, copyshuriken, copyarrow;  // spawners
  ember::ObjectRef block, kunai, shuriken, arrow;                  // first hazards

  void onStart() override;

 private:
  ember::Task GetReady();
};

}  // namespace emberstone
