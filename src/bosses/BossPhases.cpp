/*
 * Derives three animator booleans from the boss's current health every frame and keeps no phase of
 * its own, so a change of health or threshold shows at the next update.
 */
#include "bosses/BossPhases.h"

#include "bosses/BossHealth.h"
#include "engine/media/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace emberstone {

void BossPhases::onUpdate() {
  const BossHealth* h = gameObject().get<BossHealth>();
  ember::Animator* a = gameObject().animator.get();
  if (!h || !a) {
    world().log().once("BossPhases: no boss health or animation controller on '" +
                       gameObject().path() + "'; no phases");
    return;
  }
  const bool fighting = h->enabled();
  // With the defaults 10 and 5, health 11 sets phase1, 10 down to 6 phase2, and 5 or less phase3.
  // At most one is true as long as `phase3` is not above `phase2`.
  a->setBool("phase1", fighting && h->health > phase2);
  a->setBool("phase2", fighting && h->health <= phase2 && h->health > phase3);
  a->setBool("phase3", fighting && h->health <= phase3);
}

void BossPhases::describe(ember::TypeBuilder<BossPhases>& t) {
  t.field("phase2", &BossPhases::phase2).field("phase3", &BossPhases::phase3);
}

}  // namespace emberstone

static const ember::Registrar<emberstone::BossPhases> kBossPhasesType(
    "BossPhases", &emberstone::BossPhases::describe);
