// The stone boss's health, on the object named "StoneBoss": the shared boss health rules with
// 15 health, a 2.5 s cool-down, the "BossStoneHurt" cue and the "StoneDead" state on its own
// object; the killing hit stops the `BossStone` driver beside it.
#pragma once

#include "bosses/BossHealth.h"
#include "core/Cues.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class StoneBossHealth : public BossHealth {
 public:
  static constexpr Rules kRules{15, 2.5, cues::kBossStoneHurt, {}, "StoneDead", "StoneBoss"};

  ember::ObjectRef StoneBoss;  // hidden at the end of the death

  StoneBossHealth() : BossHealth(kRules) {}
  static void describe(ember::TypeBuilder<StoneBossHealth>& t);

 private:
  const ember::ObjectRef& bossObject() const override { return StoneBoss; }
  ember::GameObject* animatedBoss() override { return &gameObject(); }
  void stopAttacks() override;
};

}  // namespace emberstone
