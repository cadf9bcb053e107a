/*
 * The boss-stage controller: `onUpdate` first settles the ground state, then applies a jump, then
 * the walking inputs. Steps move the transform and jumps set the body's velocity. The "lompat"
 * boolean is shared between the two halves: a jump sets it and a ground check that finds ground
 * clears it, so their order within the frame matters.
 */
#include "player/playerfinalstage.h"

#include "core/Cues.h"
#include "core/TimeScale.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "player/NinjaParts.h"

namespace emberstone {

void playerfinalstage::takeScaleX() {
  if (scaleXTaken_) return;
  // The flag goes up with the first reading, because `setFacing` later writes mirrored values to
  // the same scale.
  scaleXTaken_ = true;
  scaleX = gameObject().transform.localScale().x;
}

void playerfinalstage::onStart() {
  takeScaleX();
}

void playerfinalstage::CheckIfGrounded() {
  // Returns early when no ray could be cast; `isGrounded` would then be an old result.
  if (!ninja::castGroundRay(*this, groundCheckPosition, groundLayer, isGrounded)) return;
  if (!isGrounded) return;  // airborne: no parameter, no sound
  // Runs at each check that finds ground, not only on the frame of landing.
  ninja::setBool(*this, "lompat", false);
  ninja::setTrigger(*this, "hentilompat");
}

void playerfinalstage::walkAnimation() {
  // Walking calls this every frame, so the state test keeps the trigger from being set again once
  // the animator has left "playerfinal". The null test must come first.
  if (ember::Animator* a = ninja::animator(*this); a && a->isInState("playerfinal"))
    a->setTrigger("playerjalan");
}

void playerfinalstage::setFacing(float x) {
  // Only x changes; y and z are written back as read.
  const ember::Vec3 s = gameObject().transform.localScale();
  gameObject().transform.setLocalScale({x, s.y, s.z});
}

void playerfinalstage::step(float direction) {
  // Uses the fixed physics step, so the distance of one call does not depend on the frame rate.
  const float d = direction * kecepatan * world().time().fixedDeltaTime();
  gameObject().transform.translate({d, 0, 0});
}

void playerfinalstage::gerakkiri() {
  takeScaleX();
  walkAnimation();
  // Built from the stored start facing, not the current scale, so repeated steps left do not flip
  // the ninja back and forth.
  setFacing(-scaleX);  // mirrored on the ground and in the air
  step(-1);
}

void playerfinalstage::gerakkanan() {
  takeScaleX();
  walkAnimation();
  setFacing(scaleX);
  step(1);
}

void playerfinalstage::gerakatas() {
  ninja::setBool(*this, "lompat", true);
  ninja::setTrigger(*this, "melompat");
  if (ember::Body* b = ninja::body(*this)) {
    b->setGravityScale(berat);
    // Sideways velocity is set to 0 and any vertical speed is replaced by `lompat`.
    b->setVelocity({0, lompat});
  }
  cues::play(world(), cues::kJump);
}

void playerfinalstage::berhenti() {
  ninja::setTrigger(*this, "playerhenti");
}

void playerfinalstage::frozen() {
  // With time stopped, `onUpdate` gets no further than its ground check.
  world().setTimeScale(0);
  ninja::setTrigger(*this, "die");
}

void playerfinalstage::PlayerMoveLeft(bool pressed) {
  // The flag changes even while time is stopped, and `onUpdate` acts on it once time runs again.
  MoveLeft = pressed;
  if (!pressed) berhenti();
}

void playerfinalstage::PlayerMoveRight(bool pressed) {
  MoveRight = pressed;
  if (!pressed) berhenti();
}

void playerfinalstage::onUpdate() {
  using ember::Key;
  // Must stay ahead of the jump: right after take-off the short ray could still reach the ground
  // and clear the "lompat" that the jump has just set.
  CheckIfGrounded();  // the only ground check of the frame
  if (!timeRunning(world())) return;
  const ember::Input& in = world().input();
  if (in.wentDown(Key::Up)) {
    gerakatas();
    ninja::setBool(*this, "lompat", true);
  }
  // The four tests are independent. Left and right held together cancel out in distance, and the
  // ninja ends up with the start facing because right is applied last.
  if (in.held(Key::Left)) gerakkiri();
  if (MoveLeft) gerakkiri();
  if (in.held(Key::Right)) gerakkanan();
  if (MoveRight) gerakkanan();
  // Releasing the jump key sends no stop trigger here.
  if (in.wentUp(Key::Left) || in.wentUp(Key::Right)) berhenti();
}

void playerfinalstage::onTriggerEnter(ember::GameObject& other) {
  ninja::reportContact(*this, other);
}

void playerfinalstage::onCollisionEnter(ember::GameObject& other) {
  ninja::reportContact(*this, other);
}

void playerfinalstage::describe(ember::TypeBuilder<playerfinalstage>& t) {
  t.field("berat", &playerfinalstage::berat)
      .field("kecepatan", &playerfinalstage::kecepatan)
      .field("scaleX", &playerfinalstage::scaleX)
      .field("lompat", &playerfinalstage::lompat)
      .field("MoveLeft", &playerfinalstage::MoveLeft)
      .field("MoveRight", &playerfinalstage::MoveRight)
      .field("groundCheckPosition", &playerfinalstage::groundCheckPosition)
      .field("groundLayer", &playerfinalstage::groundLayer)
      .field("isGrounded", &playerfinalstage::isGrounded)
      .op("gerakkiri", &playerfinalstage::gerakkiri)
      .op("gerakkanan", &playerfinalstage::gerakkanan)
      .op("gerakatas", &playerfinalstage::gerakatas)
      .op("berhenti", &playerfinalstage::berhenti)
      .op("frozen", &playerfinalstage::frozen)
      .op("CheckIfGrounded", &playerfinalstage::CheckIfGrounded)
      .op("PlayerMoveLeft", &playerfinalstage::PlayerMoveLeft)
      .op("PlayerMoveRight", &playerfinalstage::PlayerMoveRight)
      .needs(std::string(cues::kJump));
}

}  // namespace emberstone

static const ember::Registrar<emberstone::playerfinalstage> kPlayerFinalStageType(
    "playerfinalstage", &emberstone::playerfinalstage::describe);
