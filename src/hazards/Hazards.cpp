/*
 * Gives the hazards their start-up draw, their per-frame travel, their timed removal and their
 * registration. The self-moving ones draw the held coordinate in onStart, and onUpdate hands it to
 * the Hazard travel helpers on frames where timeRunning holds. Each describe lists the type's own
 * fields, if it has some, before describeDamage adds the shared ones.
 */
#include "hazards/Hazards.h"

#include "core/Tags.h"
#include "core/TimeScale.h"
#include "engine/media/Animator.h"
#include "engine/scene/World.h"

namespace emberstone {

// --- arrow

void arrow::onStart() {
  // The integer draw leaves out its upper bound: range(-5, 9) gives -5 to 8, so pass one more than
  // the last value wanted.
  Xarrow = static_cast<float>(world().random().range(-5, 9));
}
void arrow::onUpdate() {
  if (timeRunning(world())) fallHoldingX(Xarrow, kecepatan);
}
void arrow::describe(ember::TypeBuilder<arrow>& t) {
  t.field("Xarrow", &arrow::Xarrow).field("kecepatan", &arrow::kecepatan);
  describeDamage(t);
}

// --- block

void block::onStart() {
  // The float arguments pick the real-number draw; written as -6 and 5 they would give whole
  // numbers from -6 to 4.
  Yblock = world().random().range(-6.0f, 5.0f);
}
void block::onUpdate() {
  if (timeRunning(world())) flyLeftHoldingY(Yblock, kecepatan);
}
void block::describe(ember::TypeBuilder<block>& t) {
  t.field("Yblock", &block::Yblock).field("kecepatan", &block::kecepatan);
  describeDamage(t);
}

// --- fire

void fire::onStart() {
  Yfire = static_cast<float>(world().random().range(-3, 3));
}
void fire::onUpdate() {
  if (timeRunning(world())) flyLeftHoldingY(Yfire, kecepatan);
}
void fire::describe(ember::TypeBuilder<fire>& t) {
  t.field("Yfire", &fire::Yfire).field("kecepatan", &fire::kecepatan);
  describeDamage(t);
}

// --- fireball

void fireball::onStart() {
  Xfireball = world().random().range(-7.0f, 7.0f);
  invoke("Deactivate", 6.0);  // backs up the 5 s end below
  startSequence("Disablefireball", Disablefireball(5.0));
}
void fireball::onUpdate() {
  if (timeRunning(world())) fallHoldingX(Xfireball, kecepatan);
}
void fireball::onTriggerEnter(ember::GameObject& other) {
  // The splash comes before the damage rule, cool-down or not.
  if (other.tag() == tags::kGround) splash();
  // Lower case: not the ninjas ("Player", "Player2"); whichever scene object carries this name.
  if (other.name() == "player") {
    splash();
    // Whichever wait ends first destroys the ball: touched 1 s after its start, it goes at about
    // 1.2 s instead of 5 s.
    startSequence("Disablefireball", Disablefireball(0.2));
  }
  // This override replaces the shared rule, so without this call weapon hits would cost the
  // fireball nothing.
  Hazard::onTriggerEnter(other);
}
void fireball::splash() {
  if (gameObject().animator)
    gameObject().animator->play("Fireballsplash");
  else
    world().log().once("fireball on '" + gameObject().path() + "' has no animator: splash skipped");
}
ember::Task fireball::Disablefireball(double timer) {
  co_await ember::Seconds{timer};
  world().destroy(gameObject());
}
void fireball::describe(ember::TypeBuilder<fireball>& t) {
  t.field("Xfireball", &fireball::Xfireball).field("kecepatan", &fireball::kecepatan);
  // Because fireball declares its own onTriggerEnter, the type test in describeDamage fails and
  // contacts are not limited to weapons; the ground and "player" checks rely on that.
  describeDamage(t);
  t.op("Deactivate", static_cast<void (fireball::*)()>(&Hazard::Deactivate));
}

// --- kunai

void kunai::onStart() {
  Ykunai = static_cast<float>(world().random().range(-2, 1));
}
void kunai::onUpdate() {
  if (timeRunning(world())) flyLeftHoldingY(Ykunai, kecepatan);
}
void kunai::describe(ember::TypeBuilder<kunai>& t) {
  t.field("Ykunai", &kunai::Ykunai).field("kecepatan", &kunai::kecepatan);
  describeDamage(t);
}

// --- meteor

void meteor::onStart() {
  auto& tr = gameObject().transform;
  // Added to the rotation the copy was made with, not set: 20 degrees becomes 150.
  tr.setLocalRotation(tr.localRotation() + 130.0f);
  invoke("Deactivate", 5.0);
}
void meteor::describe(ember::TypeBuilder<meteor>& t) {
  describeDamage(t);
  t.op("Deactivate", static_cast<void (meteor::*)()>(&Hazard::Deactivate));
}

// --- shuriken

void shuriken::onStart() {
  Yshuriken = static_cast<float>(world().random().range(0, 5));
}
void shuriken::onUpdate() {
  if (!timeRunning(world())) return;
  auto& tr = gameObject().transform;
  // At a frame time of 0.02 s this adds 10 degrees. The early return above stops the spin along
  // with the travel.
  tr.setLocalRotation(tr.localRotation() + speed * world().time().deltaTime());
  flyLeftHoldingY(Yshuriken, kecepatan);
}
void shuriken::describe(ember::TypeBuilder<shuriken>& t) {
  t.field("Yshuriken", &shuriken::Yshuriken)
      .field("speed", &shuriken::speed)
      .field("kecepatan", &shuriken::kecepatan);
  describeDamage(t);
}

// --- stone

void stone::onStart() {
  invoke("Deactivate", 6.0);
}
void stone::describe(ember::TypeBuilder<stone>& t) {
  describeDamage(t);
  t.op("Deactivate", static_cast<void (stone::*)()>(&Hazard::Deactivate));
}

}  // namespace emberstone

// Name serves as the type, the registered string and the prefix of the registrar variable, so the
// registered name cannot differ from the class name.
#define EMBERSTONE_REGISTER_HAZARD(Name)                           \
  static const ember::Registrar<emberstone::Name> Name##Registrar{ \
      #Name, [](ember::TypeBuilder<emberstone::Name>& t) { emberstone::Name::describe(t); }};
EMBERSTONE_REGISTER_HAZARD(arrow)
EMBERSTONE_REGISTER_HAZARD(block)
EMBERSTONE_REGISTER_HAZARD(fire)
EMBERSTONE_REGISTER_HAZARD(fireball)
EMBERSTONE_REGISTER_HAZARD(kunai)
EMBERSTONE_REGISTER_HAZARD(meteor)
EMBERSTONE_REGISTER_HAZARD(shuriken)
EMBERSTONE_REGISTER_HAZARD(stone)
