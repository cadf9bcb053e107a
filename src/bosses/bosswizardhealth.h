// The wizard boss's health, on the object named "BossWizard": the shared boss health rules with
// 25 health, a 3 s cool-down, the "bosswizardhurt" cue and the "WizardHurt" and "WizardDie"
// states on the object named "BossWizard"; the killing hit stops the `BossWizard` driver beside
// it.
#pragma once

#include "bosses/BossHealth.h"
#include "core/Cues.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class bosswizardhealth : public BossHealth {
 public:
  static constexpr Rules kRules{25,           3.0,         cues::kBossWizardHurt,
                                "WizardHurt", "WizardDie", "BossWizard"};

  ember::ObjectRef BossWizard;  // hidden at the end of the death

  bosswizardhealth() : BossHealth(kRules) {}
  static void describe(ember::TypeBuilder<bosswizardhealth>& t);

 private:
  const ember::ObjectRef& bossObject() const override { return BossWizard; }
  ember::GameObject* animatedBoss() override;
  void stopAttacks() override;
};

}  // namespace emberstone
