#include "bosses/bosswizardhealth.h"

#include "bosses/BossParts.h"
#include "bosses/BossWizard.h"
#include "core/Cues.h"
#include "core/Damage.h"
#include "core/HurtFlash.h"
#include "core/Names.h"
#include "core/TimeScale.h"
#include "engine/World.h"

namespace emberstone {

void bosswizardhealth::onCreate() {
  canDamage = true;
}

void bosswizardhealth::onUpdate() {
  if (timeRunning(world())) boss::showDamage(*this, lifefill, health, kFullHealth);
}

void bosswizardhealth::playOnBoss(const char* state) {
  if (ember::GameObject* b = boss::findNamed(*this, names::kBossWizard))
    boss::playState(*this, b, state);
}

void bosswizardhealth::onTriggerEnter(ember::GameObject& other) {
  if (!canDamage) return;
  const auto damage = weaponDamage(other.tag());
  if (!damage) return;
  playOnBoss("WizardHurt");
  startSequence("Hurtcolor", hurtFlash(gameObject()));
  health -= *damage;
  cues::play(world(), cues::kBossWizardHurt);
  canDamage = false;
  if (health <= 0) die();
  // After the killing hit the collider is off, so this cool-down changes nothing.
  startSequence("WaitForDamage", WaitForDamage());
}

void bosswizardhealth::die() {
  boss::disableOwnCollider(*this);
  stopSequence("Hurtcolor");  // the boss stays at 30 % opacity while it dies
  if (auto* driver = gameObject().get<emberstone::BossWizard>())
    driver->DeactivateBossScript();
  else
    boss::logMissing(*this, "no BossWizard beside it to stop");
  playOnBoss("WizardDie");
  startSequence("BossDie", BossDie());
}

ember::Task bosswizardhealth::WaitForDamage() {
  co_await ember::Seconds{3.0};
  canDamage = true;
}

ember::Task bosswizardhealth::BossDie() {
  co_await ember::Seconds{5.0};
  boss::setShown(*this, cage, "cage", false);
  // Usually this very object: the steps after the hiding still run.
  boss::setShown(*this, BossWizard, "BossWizard", false);
  boss::setShown(*this, coinboss, "coinboss", true);
}

void bosswizardhealth::describe(ember::TypeBuilder<bosswizardhealth>& t) {
  t.field("BossWizard", &bosswizardhealth::BossWizard)
      .field("cage", &bosswizardhealth::cage)
      .field("coinboss", &bosswizardhealth::coinboss)
      .field("health", &bosswizardhealth::health)
      .field("canDamage", &bosswizardhealth::canDamage)
      .field("lifefill", &bosswizardhealth::lifefill)
      .needs("BossWizard")
      .needs("bosswizardhurt");
}

}  // namespace emberstone

using emberstone::bosswizardhealth;

EMBER_COMPONENT(bosswizardhealth, t) {
  bosswizardhealth::describe(t);
}
