// The ninja's controller in the ordinary levels: walking and jumping from the arrow keys, the
// held on-screen move controls and the push buttons (`tombol`), the facing, the ground state for
// the animation controller, and the hand-off of hazard contacts to `Damage`.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class player final : public ember::Component {
 public:
  float berat = 0;      // gravity scale given to the body at each jump
  float kecepatan = 0;  // walking speed: one move is kecepatan x physics step (units)
  float scaleX = 0;     // the start facing, taken from the local scale before the first frame
  float lompat = 0;     // upward velocity at a jump, units/s
  ember::ObjectRef groundCheckPosition;  // the ground ray starts here
  ember::LayerMask groundLayer;          // layers that count as ground
  bool MoveLeft = false;                 // the on-screen move-left control is held
  bool MoveRight = false;

  void gerakkiri();   // one step left
  void gerakkanan();  // one step right
  void gerakatas();   // jump, also in the air
  void berhenti();    // stop animation
  void berlari();     // run animation
  void frozen();      // freeze the game, death animation
  void CheckIfGrounded();
  void PlayerMoveLeft(bool pressed);
  void PlayerMoveRight(bool pressed);

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(ember::GameObject& other) override;
  void onCollisionEnter(ember::GameObject& other) override;

  static void describe(ember::TypeBuilder<player>& t);

 private:
  bool isGrounded = false;    // result of the last ground ray
  bool scaleXTaken_ = false;  // scaleX holds the facing the ninja started with

  // Takes scaleX from the local scale once: at the first frame, or at a move that comes before
  // it (a push button pressed as the level's first frame runs reaches the ninja before the
  // first-frame calls do), while the scale is still the one the ninja started with.
  void takeScaleX();

  void castGround();
  void setFacing(float x);
  void step(float direction);  // one move of kecepatan x physics step along the ninja's own x
};

}  // namespace emberstone
