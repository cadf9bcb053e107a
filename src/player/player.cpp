/*
 * Turns keys, held controls and outside calls into steps, jumps and animation triggers. Walking
 * moves the transform directly, while a jump sets the body's velocity. The ground ray's result is
 * shared state: it drives the "Jalan" parameter and the run sound, and decides the facing of a
 * move left. `onUpdate` polls the input and casts the ray again after each action, so that state
 * follows the new position.
 */
#include "player/player.h"

#include "core/Cues.h"
#include "core/TimeScale.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "player/NinjaParts.h"

namespace emberstone {

void player::takeScaleX() {
  if (scaleXTaken_) return;
  // Set before any facing is written, so a later call cannot take a mirrored scale for the start
  // facing.
  scaleXTaken_ = true;
  scaleX = gameObject().transform.localScale().x;
}

void player::onStart() {
  takeScaleX();
}

// Refreshes the ground state alone, without the animation parameter and sound that
// `CheckIfGrounded` adds.
void player::castGround() {
  ninja::castGroundRay(*this, groundCheckPosition, groundLayer, isGrounded);
}

void player::CheckIfGrounded() {
  // With no ground-check point there is no fresh result, so parameter and sound stay untouched.
  if (!ninja::castGroundRay(*this, groundCheckPosition, groundLayer, isGrounded)) return;
  if (isGrounded) {
    ninja::setBool(*this, "Jalan", true);
  } else {
    ninja::setBool(*this, "Jalan", false);
    cues::play(world(), cues::kRun);  // restarted on every airborne check
  }
}

void player::setFacing(float x) {
  const ember::Vec3 s = gameObject().transform.localScale();
  gameObject().transform.setLocalScale({x, s.y, s.z});
}

void player::step(float direction) {
  // The fixed physics step, not the frame time: per-frame distance is the same on every device.
  const float d = direction * kecepatan * world().time().fixedDeltaTime();
  // For example, with kecepatan 5 and a physics step of 0.02 s one call moves 0.1 units, and a key
  // plus a held control 0.2 in that frame.
  gameObject().transform.translate({d, 0, 0});
}

void player::gerakkiri() {
  takeScaleX();
  // The facing below depends on the ground state, and push buttons call this outside `onUpdate`,
  // so the ray is cast here first.
  castGround();
  // On the ground the start facing is kept; only an airborne move left mirrors the ninja.
  setFacing(isGrounded ? scaleX : -scaleX);
  step(-1);
}

void player::gerakkanan() {
  takeScaleX();
  setFacing(scaleX);
  step(1);
}

void player::gerakatas() {
  if (ember::Body* b = ninja::body(*this)) {
    b->setGravityScale(berat);
    // Replaces the whole velocity: sideways speed is dropped and an earlier fall or rise does not
    // add to the jump.
    b->setVelocity({0, lompat});
  }
  ninja::setTrigger(*this, "jump");
  cues::play(world(), cues::kJump);
}

void player::berhenti() {
  ninja::setTrigger(*this, "henti");
}

void player::berlari() {
  ninja::setTrigger(*this, "lari");
}

void player::frozen() {
  world().setTimeScale(0);
  ninja::setTrigger(*this, "die");
}

void player::PlayerMoveLeft(bool pressed) {
  // Only the flag is stored here; the steps are taken in `onUpdate` while it stays set. A release
  // also sends the stop trigger and refreshes the ground state.
  MoveLeft = pressed;
  if (pressed) return;
  berhenti();
  CheckIfGrounded();
}

void player::PlayerMoveRight(bool pressed) {
  MoveRight = pressed;
  if (pressed) return;
  berhenti();
  CheckIfGrounded();
}

void player::onUpdate() {
  using ember::Key;
  CheckIfGrounded();
  // The ground check above still runs while time is stopped; only the inputs below are skipped.
  if (!timeRunning(world())) return;
  const ember::Input& in = world().input();
  // Independent tests: several can act in one frame (key and held control: two steps).
  if (in.held(Key::Left)) {
    gerakkiri();
    CheckIfGrounded();
  }
  if (MoveLeft) {
    gerakkiri();
    CheckIfGrounded();
  }
  if (in.held(Key::Right)) {
    gerakkanan();
    CheckIfGrounded();
  }
  if (MoveRight) {
    gerakkanan();
    CheckIfGrounded();
  }
  if (in.wentDown(Key::Up)) {
    gerakatas();
    CheckIfGrounded();
  }
  // One combined test, so two keys released in the same frame send a single stop trigger.
  if (in.wentUp(Key::Up) || in.wentUp(Key::Left) || in.wentUp(Key::Right)) {
    berhenti();
    CheckIfGrounded();
  }
}

// Trigger and solid contacts are handled alike, so a hazard counts with either kind of collider.
void player::onTriggerEnter(ember::GameObject& other) {
  ninja::reportContact(*this, other);
}

void player::onCollisionEnter(ember::GameObject& other) {
  ninja::reportContact(*this, other);
}

void player::describe(ember::TypeBuilder<player>& t) {
  t.field("berat", &player::berat)
      .field("kecepatan", &player::kecepatan)
      .field("scaleX", &player::scaleX)
      .field("lompat", &player::lompat)
      .field("groundCheckPosition", &player::groundCheckPosition)
      .field("groundLayer", &player::groundLayer)
      .field("isGrounded", &player::isGrounded)
      .field("MoveLeft", &player::MoveLeft)
      .field("MoveRight", &player::MoveRight)
      .op("gerakkiri", &player::gerakkiri)
      .op("gerakkanan", &player::gerakkanan)
      .op("gerakatas", &player::gerakatas)
      .op("berhenti", &player::berhenti)
      .op("berlari", &player::berlari)
      .op("frozen", &player::frozen)
      .op("CheckIfGrounded", &player::CheckIfGrounded)
      .op("PlayerMoveLeft", &player::PlayerMoveLeft)
      .op("PlayerMoveRight", &player::PlayerMoveRight)
      .needs(std::string(cues::kJump))
      .needs(std::string(cues::kRun));
}

}  // namespace emberstone

static const ember::Registrar<emberstone::player> kPlayerType("player",
                                                              &emberstone::player::describe);
