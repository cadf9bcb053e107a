// The ninja's controller in the two boss stages: the same inputs as `player` (no push buttons),
// its own animation parameters (walk trigger while in "playerfinal", jump boolean, landing
// trigger), always mirrored when moving left, one ground check per frame, jump before walking.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class playerfinalstage : public ember::Component {
 public:
  float berat = 0;      // gravity scale given to the body at each jump
  float kecepatan = 0;  // walking speed: one move is kecepatan x physics step (units)
  float scaleX = 0;     // the start facing, taken from the local scale before the first frame
  float lompat = 0;     // upward velocity at a jump, units/s
  bool MoveLeft = false;
  bool MoveRight = false;
  ember::ObjectRef groundCheckPosition;
  ember::LayerMask groundLayer;

  void gerakkiri();
  void gerakkanan();
  void gerakatas();
  void berhenti();
  void frozen();
  void CheckIfGrounded();
  void PlayerMoveLeft(bool pressed);
  void PlayerMoveRight(bool pressed);

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(ember::GameObject& other) override;
  void onCollisionEnter(ember::GameObject& other) override;

  static void describe(ember::TypeBuilder<playerfinalstage>& t);

 private:
  bool isGrounded = false;
  bool scaleXTaken_ = false;  // scaleX holds the facing the ninja started with

  // Takes scaleX from the local scale once: at the first frame, or at a move that comes before
  // it (a push button pressed as the level's first frame runs reaches the ninja before the
  // first-frame calls do), while the scale is still the one the ninja started with.
  void takeScaleX();

  void walkAnimation();  // "playerjalan", only from the state "playerfinal"
  void setFacing(float x);
  void step(float direction);
};

}  // namespace emberstone
