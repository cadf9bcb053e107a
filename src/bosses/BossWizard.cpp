/*
 * Drives a boss whose attack depends on its remaining health. Each update copies the health from
 * the component on the same object; a sequence that restarts itself reads that copy after a random
 * wait and asks for the matching attack animation. The registered ops do the attacking: a volley
 * of fireballs, a meteor or a pillar. At zero health or below the sequence keeps running but asks
 * for nothing.
 */
#include "bosses/BossWizard.h"

#include "bosses/BossParts.h"
#include "bosses/WizardAttacks.h"
#include "bosses/bosswizardhealth.h"
#include "core/Cues.h"
#include "engine/media/Animator.h"
#include "engine/scene/World.h"

namespace emberstone {

namespace {
// Ranges for the two force components of one push; equal yMin and yMax mean a fixed y.
struct Push {
  float xMin, xMax, yMin, yMax;
};
// One push per fireball of the volley, in the order they are made.
constexpr Push kVolley[] = {
    {-700, -50, 200, 500},
    {-700, -300, 300, 700},
    {-500, -100, 0, 0},
    {-600, -200, 200, 400},
};
}  // namespace

void BossWizard::onCreate() {
  anim = gameObject().animator.get();
}

void BossWizard::onStart() {
  startSequence(loopName_, StartAttack());
}

void BossWizard::onUpdate() {
  // This overwrites the `Bosshealth` field, so a value from scene data lasts only until the first
  // update that finds the component. Without the component the old value stays.
  if (auto* h = gameObject().get<bosswizardhealth>())
    Bosshealth = h->health;
  else
    boss::logMissing(*this, "no bosswizardhealth beside it to read");
}

ember::Task BossWizard::StartAttack() {
  co_await ember::Seconds{world().random().range(2.0f, 5.0f)};
  // Chosen after the wait, so hits taken meanwhile count. Health 16 gives WizardAttack1, 15 to 11
  // WizardAttack2, and 10 to 1 WizardAttack3. These limits are fixed here and do not follow the
  // thresholds in BossPhases.
  const char* state = Bosshealth > 15   ? "WizardAttack1"
                      : Bosshealth > 10 ? "WizardAttack2"
                      : Bosshealth > 0  ? "WizardAttack3"
                                        : nullptr;
  // Asking for the state that is still playing lets it play on.
  if (state) boss::playState(*this, anim ? &gameObject() : nullptr, state);
  startSequence(loopName_, StartAttack());
}

void BossWizard::Attack1() {
  cues::play(world(), cues::kBossWizard1);
  for (const Push& p : kVolley) {
    ember::GameObject* copy =
        boss::spawnAt(*this, wizardfire, "wizardfire", attackfire, "attackfire", 0.0f);
    // A template or point missing for one fireball is missing for the rest too, so the volley ends
    // here; the cue has already been played.
    if (!copy) return;
    const float x = world().random().range(p.xMin, p.xMax);
    // The third entry has y fixed at 0 and flies off level. It draws one random number and the
    // others two, so a full volley takes seven.
    const float y = p.yMin == p.yMax ? p.yMin : world().random().range(p.yMin, p.yMax);
    boss::push(*this, *copy, {x, y});
  }
}

void BossWizard::Attack2() {
  ember::GameObject* copy =
      boss::spawnAt(*this, wizardmeteor, "wizardmeteor", attackmeteor, "attackmeteor", 0.0f);
  if (copy) {
    // The type needs its namespace here because the field `wizardmeteor` hides it inside this
    // class. The new speed is the negated product of speed and x scale: 6 becomes -6 at scale 1
    // and stays 6 at scale -1, while a scale of 2 would also double it.
    if (auto* m = copy->get<emberstone::wizardmeteor>())
      // A boss facing the other way (x scale -1) sends it the other way.
      m->Speed(-(m->Speed() * gameObject().transform.localScale().x));
    else
      boss::logMissing(*this, "the meteor copy has no wizardmeteor component");
  }
  cues::play(world(), cues::kBossWizard2);
}

// Unlike the fireballs and the meteor, which are created at rotation 0, the pillar takes the
// boss's own rotation, and it gets no push.
void BossWizard::Attack3() {
  cues::play(world(), cues::kBossWizard3);
  boss::spawnAt(*this, wizardpillar, "wizardpillar", attackpillar, "attackpillar",
                gameObject().transform.rotation());
}

void BossWizard::BackToIdle() {
  boss::playState(*this, anim ? &gameObject() : nullptr, "WizardIdle");
}

void BossWizard::DeactivateBossScript() {
  stopSequence(loopName_);
  setEnabled(false);
}

void BossWizard::describe(ember::TypeBuilder<BossWizard>& t) {
  t.field("wizardfire", &BossWizard::wizardfire)
      .field("wizardpillar", &BossWizard::wizardpillar)
      .field("wizardmeteor", &BossWizard::wizardmeteor)
      .field("attackfire", &BossWizard::attackfire)
      .field("attackpillar", &BossWizard::attackpillar)
      .field("attackmeteor", &BossWizard::attackmeteor)
      .field("Bosshealth", &BossWizard::Bosshealth)
      .op("Attack1", &BossWizard::Attack1)
      .op("Attack2", &BossWizard::Attack2)
      .op("Attack3", &BossWizard::Attack3)
      .op("BackToIdle", &BossWizard::BackToIdle)
      .op("DeactivateBossScript", &BossWizard::DeactivateBossScript)
      .needs("bosswizard1")
      .needs("bosswizard2")
      .needs("bosswizard3");
}

}  // namespace emberstone

using emberstone::BossWizard;

EMBER_COMPONENT(BossWizard, t) {
  BossWizard::describe(t);
}
