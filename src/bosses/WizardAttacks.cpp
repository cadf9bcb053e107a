/*
 * Sets up, moves and ends the wizard fight's three attack objects. The fireball and meteor
 * schedule their later steps at start, the pillar from its first running update. Names passed to
 * invoke match those registered through op in describe, so rename both together. Per-frame
 * movement is skipped while timeRunning is false.
 */
#include "bosses/WizardAttacks.h"

#include "bosses/BossParts.h"
#include "core/TimeScale.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace emberstone {

namespace {
void turnBy(ember::GameObject& obj, float degrees) {
  auto& tr = obj.transform;
  // Adds to the rotation the object already has: one created at 90 and turned by 300 ends at 390,
  // which looks like 30.
  tr.setLocalRotation(tr.localRotation() + degrees);
}
}  // namespace

// --- wizardfire

void wizardfire::onStart() {
  turnBy(gameObject(), 300.0f);
  invoke("Deactivate", 6.0);
}

void wizardfire::describe(ember::TypeBuilder<wizardfire>& t) {
  describeDamage(t);
  t.op("Deactivate", static_cast<void (wizardfire::*)()>(&Hazard::Deactivate));
}

// --- wizardmeteor

void wizardmeteor::onStart() {
  canmove = true;
  turnBy(gameObject(), 180.0f);
  Xmeteor = world().random().range(-7.0f, 7.0f);
  Ymeteor = world().random().range(3.0f, 6.0f);
  gameObject().transform.setLocalPosition({Xmeteor, Ymeteor, 1});
  invoke("RigidActivate", 3.0);
  invoke("Deactivate", 8.0);
}

void wizardmeteor::onUpdate() {
  // canmove holds travel back until onStart has placed the meteor. At speed -5, three running
  // seconds then carry it 15 units down before RigidActivate.
  if (!timeRunning(world()) || !canmove) return;
  // Goes on after the body is simulated: physics and this travel add up.
  gameObject().transform.translateWorld({0, speed * world().time().deltaTime(), 0});
}

void wizardmeteor::RigidActivate() {
  if (gameObject().body)
    gameObject().body->setSimulated(true);
  else
    boss::logMissing(*this, "no physics body to switch on");
}

void wizardmeteor::describe(ember::TypeBuilder<wizardmeteor>& t) {
  t.field("Xmeteor", &wizardmeteor::Xmeteor)
      .field("Ymeteor", &wizardmeteor::Ymeteor)
      .field("speed", &wizardmeteor::speed)
      .field("canmove", &wizardmeteor::canmove);
  describeDamage(t);
  t.op("RigidActivate", &wizardmeteor::RigidActivate)
      .op("Deactivate", static_cast<void (wizardmeteor::*)()>(&Hazard::Deactivate));
}

// --- wizardpillar

void wizardpillar::onStart() {
  Xpillar = world().random().range(-6.5f, 9.0f);
}

void wizardpillar::onUpdate() {
  if (!timeRunning(world())) return;
  const ember::Vec3 p = gameObject().transform.localPosition();
  // Rebuilt from the stored draw each running frame, so the offset never accumulates: a draw of 2
  // with kecepatan 0.5 stays at 1.5.
  gameObject().transform.setLocalPosition({Xpillar - kecepatan, p.y, 1});
  // The flag keeps later frames from scheduling again. The collider comes on at 1 s and the pillar
  // goes at 3 s, leaving about 2 s of contact.
  if (!timersStarted) {
    timersStarted = true;
    invoke("Activatecollider", 1.0);
    invoke("Deactivate", 3.0);
  }
}

void wizardpillar::Activatecollider() {
  if (gameObject().collider)
    gameObject().collider->setEnabled(true);
  else
    boss::logMissing(*this, "no collider to switch on");
}

void wizardpillar::Deactivate() {
  world().destroy(gameObject());
}

void wizardpillar::describe(ember::TypeBuilder<wizardpillar>& t) {
  t.field("Xpillar", &wizardpillar::Xpillar)
      .field("kecepatan", &wizardpillar::kecepatan)
      .op("Activatecollider", &wizardpillar::Activatecollider)
      .op("Deactivate", &wizardpillar::Deactivate);
}

}  // namespace emberstone

using emberstone::wizardfire;
using emberstone::wizardmeteor;
using emberstone::wizardpillar;

EMBER_COMPONENT(wizardfire, t) {
  wizardfire::describe(t);
}
EMBER_COMPONENT(wizardmeteor, t) {
  wizardmeteor::describe(t);
}
EMBER_COMPONENT(wizardpillar, t) {
  wizardpillar::describe(t);
}
