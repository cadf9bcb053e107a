/*
 * Fills in the stone boss's part of the shared health rules: the base class calls `stopAttacks` on
 * the killing hit, and `describe` registers the boss field ahead of the shared ones.
 */
#include "bosses/StoneBossHealth.h"

#include "bosses/BossParts.h"
#include "bosses/BossStone.h"
#include "core/Cues.h"

namespace emberstone {

void StoneBossHealth::stopAttacks() {
  if (auto* driver = gameObject().get<BossStone>())
    driver->DeactivateBossScript();
  else
    boss::logMissing(*this, "no BossStone beside it to stop");
}

void StoneBossHealth::describe(ember::TypeBuilder<StoneBossHealth>& t) {
  t.field("StoneBoss", &StoneBossHealth::StoneBoss);
  describeShared(t);
  t.needs(std::string(cues::kBossStoneHurt));
}

}  // namespace emberstone

using emberstone::StoneBossHealth;

EMBER_COMPONENT(StoneBossHealth, t) {
  StoneBossHealth::describe(t);
}
