// The stars of the result screen: one, two or three, by the lives left, shown 1 s, 1.5 s and
// 2 s of game time after the screen first becomes active. The lives come from the `Damage`
// component on this object or on its active descendants or, failing that, from the ninja in play
// (the first active `Damage` in the scene).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class StarCompleted : public ember::Component {
 public:
  // The first live result-star display of the run (not scene data); nothing reads it.
  static StarCompleted* instance(ember::World& w);

  ember::ObjectRef star1, star2, star3;
  int StarCount = 0;  // lives left when the screen starts

  void onCreate() override;
  void onStart() override;

 private:
  ember::Task Star1Appear();
  ember::Task Star2Appear();
  ember::Task Star3Appear();
};

}  // namespace emberstone
