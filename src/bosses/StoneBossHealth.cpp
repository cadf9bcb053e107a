#include "bosses/StoneBossHealth.h"

#include "bosses/BossParts.h"
#include "bosses/BossStone.h"
#include "core/Cues.h"
#include "core/Damage.h"
#include "core/HurtFlash.h"
#include "core/TimeScale.h"
#include "engine/Animator.h"
#include "engine/World.h"

namespace emberstone {

void StoneBossHealth::onCreate() {
  anim = gameObject().animator.get();
  canDamage = true;
}

void StoneBossHealth::onUpdate() {
  if (timeRunning(world())) boss::showDamage(*this, lifefill, health, kFullHealth);
}

void StoneBossHealth::onTriggerEnter(ember::GameObject& other) {
  if (!canDamage) return;
  const auto damage = weaponDamage(other.tag());
  if (!damage) return;
  health -= *damage;
  cues::play(world(), cues::kBossStoneHurt);
  startSequence("Hurtcolor", hurtFlash(gameObject()));
  canDamage = false;
  if (health <= 0) die();
  // After the killing hit the collider is off, so this cool-down changes nothing.
  startSequence("WaitForDamage", WaitForDamage());
}

void StoneBossHealth::die() {
  boss::disableOwnCollider(*this);
  stopSequence("Hurtcolor");  // the boss stays at 30 % opacity while it dies
  if (auto* driver = gameObject().get<BossStone>())
    driver->DeactivateBossScript();
  else
    boss::logMissing(*this, "no BossStone beside it to stop");
  // Replaces an attack animation that may still be playing.
  boss::playState(*this, anim ? &gameObject() : nullptr, "StoneDead");
  startSequence("BossDie", BossDie());
}

ember::Task StoneBossHealth::WaitForDamage() {
  co_await ember::Seconds{2.5};
  canDamage = true;
}

ember::Task StoneBossHealth::BossDie() {
  co_await ember::Seconds{5.0};
  boss::setShown(*this, cage, "cage", false);
  // Usually this very object: the steps after the hiding still run.
  boss::setShown(*this, StoneBoss, "StoneBoss", false);
  boss::setShown(*this, coinboss, "coinboss", true);
}

void StoneBossHealth::describe(ember::TypeBuilder<StoneBossHealth>& t) {
  t.field("StoneBoss", &StoneBossHealth::StoneBoss)
      .field("cage", &StoneBossHealth::cage)
      .field("coinboss", &StoneBossHealth::coinboss)
      .field("health", &StoneBossHealth::health)
      .field("canDamage", &StoneBossHealth::canDamage)
      .field("lifefill", &StoneBossHealth::lifefill)
      .needs("BossStoneHurt");
}

}  // namespace emberstone

using emberstone::StoneBossHealth;

EMBER_COMPONENT(StoneBossHealth, t) {
  StoneBossHealth::describe(t);
}
