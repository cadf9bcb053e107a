/*
 * Fills in the wizard's side of the shared boss health rules: which object plays the animation
 * states and how its attacks are stopped.
 */
#include "bosses/bosswizardhealth.h"

#include "bosses/BossParts.h"
#include "bosses/BossWizard.h"
#include "core/Cues.h"
#include "core/Names.h"

namespace emberstone {

ember::GameObject* bosswizardhealth::animatedBoss() {
  return boss::findNamed(*this, names::kBossWizard);
}

void bosswizardhealth::stopAttacks() {
  // The driver is looked up on this object at each call, so no pointer is kept between hits;
  // without a driver the call only logs.
  if (auto* driver = gameObject().get<emberstone::BossWizard>())
    driver->DeactivateBossScript();
  else
    boss::logMissing(*this, "no BossWizard beside it to stop");
}

void bosswizardhealth::describe(ember::TypeBuilder<bosswizardhealth>& t) {
  t.field("BossWizard", &bosswizardhealth::BossWizard);
  describeShared(t);
  t.needs(std::string(names::kBossWizard)).needs(std::string(cues::kBossWizardHurt));
}

}  // namespace emberstone

using emberstone::bosswizardhealth;

EMBER_COMPONENT(bosswizardhealth, t) {
  bosswizardhealth::describe(t);
}
