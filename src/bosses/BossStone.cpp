/*
 * Runs a stone-throwing boss in two halves. A sequence that restarts itself asks for the attack
 * animation after random waits, while the ops registered at the end create and push the stones or
 * return to idle. The sequence itself throws nothing, so without those calls the boss only
 * animates.
 */
#include "bosses/BossStone.h"

#include "bosses/BossParts.h"
#include "core/Cues.h"
#include "engine/media/Animator.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

void BossStone::onCreate() {
  // Later code only tests this pointer for null; the playing goes through the game object's own
  // animator.
  anim = gameObject().animator.get();
}

void BossStone::onStart() {
  startSequence(loopName_, StartAttack());
}

ember::Task BossStone::StartAttack() {
  co_await ember::Seconds{world().random().range(2.0f, 5.0f)};
  // Asking for the state that is still playing lets it play on.
  boss::playState(*this, anim ? &gameObject() : nullptr, "StoneAttack");
  // Each round starts the next under the same name, so stopSequence(loopName_) ends the loop
  // whichever round is waiting.
  startSequence(loopName_, StartAttack());
}

void BossStone::throwStone(float xMin, float xMax, float yMin, float yMax) {
  ember::GameObject* copy =
      boss::spawnAt(*this, stone, "stone", attackInstantiate, "attackInstantiate", 0.0f);
  // Leaving before the draws means a failed spawn takes no random numbers. A fixed y takes none
  // either: Attack2 draws one number, Attack and Attack3 two.
  if (!copy) return;
  const float x = world().random().range(xMin, xMax);
  const float y = yMin == yMax ? yMin : world().random().range(yMin, yMax);
  boss::push(*this, *copy, {x, y});
}

void BossStone::Attack() {
  throwStone(-700, -300, 300, 700);
  cues::play(world(), cues::kRockThrow);
}

void BossStone::Attack2() {
  throwStone(-500, -100, 0, 0);
}

void BossStone::Attack3() {
  throwStone(-600, -200, 200, 400);
}

void BossStone::BackToIdle() {
  boss::playState(*this, anim ? &gameObject() : nullptr, "stoneboss");
}

void BossStone::DeactivateBossScript() {
  stopSequence(loopName_);
  setEnabled(false);
}

}  // namespace emberstone

using emberstone::BossStone;

// Clip events reach the throws by these op names, so renaming a method must leave the strings as
// they are.
EMBER_COMPONENT(BossStone, t) {
  t.field("stone", &BossStone::stone)
      .field("attackInstantiate", &BossStone::attackInstantiate)
      .op("Attack", &BossStone::Attack)
      .op("Attack2", &BossStone::Attack2)
      .op("Attack3", &BossStone::Attack3)
      .op("BackToIdle", &BossStone::BackToIdle)
      .op("DeactivateBossScript", &BossStone::DeactivateBossScript)
      .needs("rocktrow");
}
