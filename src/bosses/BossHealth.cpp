#include "bosses/BossHealth.h"

#include "bosses/BossParts.h"
#include "core/Cues.h"
#include "core/Damage.h"
#include "core/HurtFlash.h"
#include "core/Rumble.h"
#include "core/TimeScale.h"
#include "engine/input/Haptics.h"
#include "engine/scene/World.h"

namespace emberstone {

void BossHealth::onCreate() {
  canDamage = true;
}

void BossHealth::onUpdate() {
  if (timeRunning(world()))
    boss::showDamage(*this, lifefill, health, static_cast<float>(rules_.fullHealth));
}

void BossHealth::onTriggerEnter(ember::GameObject& other) {
  if (!canDamage) return;
  const auto damage = weaponDamage(other.tag());
  if (!damage) return;
  if (!rules_.hurtState.empty())
    if (ember::GameObject* b = animatedBoss()) boss::playState(*this, b, rules_.hurtState);
  startSequence("Hurtcolor", hurtFlash(gameObject()));
  health -= *damage;
  cues::play(world(), rules_.hurtCue);
  canDamage = false;
  if (health <= 0) die();
  // After the killing hit the collider is off, so this cool-down changes nothing.
  startSequence("WaitForDamage", WaitForDamage());
}

void BossHealth::die() {
  world().haptics().pulse(kBossDownRumble, kBossDownRumbleMs);  // longer than a life lost
  boss::disableOwnCollider(*this);
  stopSequence("Hurtcolor");  // the boss stays at 30 % opacity while it dies
  stopAttacks();
  // Replaces an attack animation that may still be playing.
  if (ember::GameObject* b = animatedBoss()) boss::playState(*this, b, rules_.deathState);
  startSequence("BossDie", BossDie());
}

ember::Task BossHealth::WaitForDamage() {
  co_await ember::Seconds{rules_.coolDown};
  canDamage = true;
}

ember::Task BossHealth::BossDie() {
  co_await ember::Seconds{5.0};
  boss::setShown(*this, cage, "cage", false);
  // Usually this very object: the steps after the hiding still run.
  boss::setShown(*this, bossObject(), rules_.bossField, false);
  boss::setShown(*this, coinboss, "coinboss", true);
}

}  // namespace emberstone
