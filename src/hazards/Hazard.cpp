/*
 * Turns a contact with a weapon-tagged object into lost health, with canDamage as the gate: a hit
 * closes it and a sequence reopens it 0.1 s later, so contacts in between cost nothing. A hit that
 * uses up the health also destroys the object.
 */
#include "hazards/Hazard.h"

#include "core/Cues.h"
#include "core/Damage.h"
#include "core/HurtFlash.h"
#include "engine/scene/World.h"

namespace emberstone {

void Hazard::onTriggerEnter(ember::GameObject& other) {
  if (!canDamage) return;
  const auto damage = weaponDamage(other.tag());
  if (!damage) return;
  health -= *damage;
  canDamage = false;
  startSequence("Hurtcolor", hurtFlash(gameObject()));
  if (health <= 0) {
    if (explodes_) cues::play(world(), cues::kExplosion);
    world().destroy(gameObject());  // at the end of the frame; the cool-down below is harmless
  }
  startSequence("WaitForDamage", WaitForDamage());
}

void Hazard::Deactivate() {
  world().destroy(gameObject());
}

ember::Task Hazard::WaitForDamage() {
  co_await ember::Seconds{0.1};
  canDamage = true;
}

// The step is subtracted, so a positive one moves down and a negative one up.
void Hazard::fallHoldingX(float x, float step) {
  const ember::Vec3 p = gameObject().transform.localPosition();
  gameObject().transform.setLocalPosition({x, p.y - step, 1});
}

void Hazard::flyLeftHoldingY(float y, float step) {
  const ember::Vec3 p = gameObject().transform.localPosition();
  gameObject().transform.setLocalPosition({p.x - step, y, 1});
}

}  // namespace emberstone
