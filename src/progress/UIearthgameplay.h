// The level's progress countdown. Every running frame it shows the progress on the distance
// bar and starts one `Countdown` run; each run lowers the counter by one, one second after it
// started. So the counter holds for the first second of play and then falls by one per frame
// (about 60 per second) - the starting value and the bar's divisor are scene data made for
// that rate. At 0 the exit portal shows and the spawners, the coin spawner included, stop.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class UIearthgameplay : public ember::Component {
 public:
  // The first live countdown of the run (not scene data); nothing reads it.
  static UIearthgameplay* instance(ember::World& w);

  ember::ObjectRef Portalnextstage;  // the exit, shown when the countdown ends
  ember::ObjectRef Copyblock, Copykunai, Copyshuriken, Copyarrow;  // hazard spawners
  ember::ObjectRef Copycoin;                                       // coin spawner
  float countdownTimer = 0;
  float dividetimer = 0;            // the bar is full when the counter has fallen by this much
  ember::ObjectRef distanceFillUI;  // object with a fill image

  void onCreate() override;
  void onUpdate() override;

 private:
  ember::Task Countdown();
};

}  // namespace emberstone
