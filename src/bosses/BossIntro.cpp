/*
 * Runs the timed warning that opens a boss stage and then hands over to the fight. One sequence
 * holds the shared steps and calls the virtual `enableBoss` partway through, where each subclass
 * switches on its own driver and health component. Objects are looked up by name only after the
 * wait, and a failed lookup skips just its own step.
 */
#include "bosses/BossIntro.h"

#include <string>

#include "bosses/BossParts.h"
#include "bosses/BossStone.h"
#include "bosses/BossWizard.h"
#include "bosses/StoneBossHealth.h"
#include "bosses/bosswizardhealth.h"
#include "core/Cues.h"
#include "core/Names.h"
#include "player/GetWeapon.h"
#include "player/GetWeapon1.h"

namespace emberstone {

void BossIntro::onStart() {
  cues::play(world(), cues::kWarning);
  startSequence("Warning", Warning());
}

ember::Task BossIntro::Warning() {
  co_await ember::Seconds{3.5};
  boss::setShown(*this, Getready, "Getready", false);
  boss::setShown(*this, warningtext, "warningtext", false);
  enableBoss();
  // Each weapon component acts before its first frame, so the weapon comes up now.
  boss::enableOn<GetWeapon>(*this, names::kGetWeapon, "GetWeapon");
  boss::enableOn<GetWeapon1>(*this, names::kGetWeapon, "GetWeapon1");
}

void warning::enableBoss() {
  // Driver and health are looked up separately, so a missing driver still leaves the health bar
  // working.
  boss::enableOn<BossStone>(*this, names::kStoneBoss, "BossStone");
  boss::enableOn<StoneBossHealth>(*this, names::kStoneBoss, "StoneBossHealth");
}

void warningfire::enableBoss() {
  boss::enableOn<emberstone::BossWizard>(*this, names::kBossWizard, "BossWizard");
  boss::enableOn<bosswizardhealth>(*this, names::kBossWizard, "bosswizardhealth");
}

}  // namespace emberstone

using emberstone::warning;
using emberstone::warningfire;

EMBER_COMPONENT(warning, t) {
  warning::describe(t);
}
EMBER_COMPONENT(warningfire, t) {
  warningfire::describe(t);
}
