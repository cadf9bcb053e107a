// Tells the ninja's animation controller what the controllers' own parameters leave out, so that
// it can show a run and a flinch. The controllers move the ninja's transform directly and set
// no parameter while it walks ("Jalan" is true whenever it stands on ground, walking or not;
// `berlari`, which sets "lari", has no caller), and the lives component only tints a hurt ninja.
// Every frame, after the controllers on the ninja's object:
// - "moving" (boolean): the ninja went further sideways since the last frame than `walkSpeed`
//   allows for standing (a wall it leans on holds it: not moving);
// - "hurt" (trigger): a hit cost a life and at least one is left (the last one plays
//   "playerdie").
// It only sets animation parameters, which the ninja's controller declares.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class NinjaAnimation : public ember::Component {
 public:
  float walkSpeed = 1.0f;  // units a second: slower sideways travel counts as standing

  void onStart() override;
  void onUpdate() override;
  static void describe(ember::TypeBuilder<NinjaAnimation>& t);

 private:
  float lastX = 0;    // the ninja's x at the last frame
  int lastLives = 0;  // lives at the last frame
};

}  // namespace emberstone
