/*
 * Turns each fire operation into the same steps: an animation trigger, the attack cue, the
 * projectile copies and a delayed trigger that ends the animation. Calls come through the
 * operations registered at the bottom or from the F key polled in onUpdate. A missing animator,
 * spawn point or template is logged and skips only its own step, so the rest of the throw still
 * happens.
 */
#include "weapons/playershoot.h"

#include <string>

#include "core/Cues.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/scene/World.h"

namespace emberstone {

void playershoot::setTrigger(const char* trigger) {
  if (!gameObject().animator) {
    world().log().once("playershoot on '" + gameObject().path() +
                       "' has no animator: throw animation skipped");
    return;
  }
  gameObject().animator->setTrigger(trigger);
}

void playershoot::throwCopy(const ember::ObjectRef& tmpl, const char* what,
                            const ember::GameObject* point) {
  // Null means an unset attackpoint2 or attackpoint3; the other callers pass this object's own
  // address.
  if (!point) {
    world().log().once("playershoot on '" + gameObject().path() + "': spawn point for " + what +
                       " is missing, that copy is skipped");
    return;
  }
  const ember::GameObject* t = tmpl.get();
  if (!t) {
    world().log().once("playershoot on '" + gameObject().path() + "': template '" + what +
                       "' is empty, nothing thrown");
    return;
  }
  // The angle is 0 whatever the spawn point's own rotation; the flight component takes its
  // direction from the thrower's facing.
  world().instantiate(*t, point->transform.position(), 0.0f);
}

void playershoot::ShootKunai() {
  setTrigger("shoot");
  cues::play(world(), cues::kAttack);
  throwCopy(kunaishoot, "kunaishoot", &gameObject());
  startSequence("stopshootanimate", stopshootanimate());
}

void playershoot::ShootShuriken() {
  setTrigger("shoot");
  cues::play(world(), cues::kAttack);
  // The volley takes the spawn points where they stand now; the copies do not follow the ninja.
  throwCopy(shurikenshoot, "shurikenshoot", &gameObject());
  // Each point is checked on its own: with attackpoint2 unset the volley is two copies, not none.
  throwCopy(shurikenshoot, "shurikenshoot (attackpoint2)", attackpoint2.get());
  throwCopy(shurikenshoot, "shurikenshoot (attackpoint3)", attackpoint3.get());
  startSequence("stopshootanimate", stopshootanimate());
}

void playershoot::ShootFuma() {
  setTrigger("shoot");
  cues::play(world(), cues::kAttack);
  throwCopy(fumashoot, "fumashoot", &gameObject());
  startSequence("stopshootanimate", stopshootanimate());
}

void playershoot::Shootkatana() {
  setTrigger("katana");
  cues::play(world(), cues::kAttack);
  throwCopy(katanashoot, "katanashoot", &gameObject());
  // The katana has its own pair of triggers and a longer delay, so it must not share
  // stopshootanimate.
  startSequence("stopkatanaanimate", stopkatanaanimate());
}

void playershoot::onUpdate() {
  // The keyboard shortcut throws all three, whatever the loadout; the katana has no key.
  if (world().input().wentDown(ember::Key::F)) {
    // One press makes up to five copies (1 + 3 + 1) and plays the attack cue three times.
    ShootKunai();
    ShootShuriken();
    ShootFuma();
  }
}

ember::Task playershoot::stopshootanimate() {
  co_await ember::Seconds{0.3};
  setTrigger("stopshoot");
}

ember::Task playershoot::stopkatanaanimate() {
  co_await ember::Seconds{0.5};
  setTrigger("stopkatana");
}

}  // namespace emberstone

using emberstone::playershoot;
// The strings are the names by which fields and operations are looked up, so they must stay put
// when a member is renamed.
EMBER_COMPONENT(playershoot, t) {
  t.field("kunaishoot", &playershoot::kunaishoot)
      .field("shurikenshoot", &playershoot::shurikenshoot)
      .field("fumashoot", &playershoot::fumashoot)
      .field("katanashoot", &playershoot::katanashoot)
      .field("attackpoint2", &playershoot::attackpoint2)
      .field("attackpoint3", &playershoot::attackpoint3)
      .op("ShootKunai", &playershoot::ShootKunai)
      .op("ShootShuriken", &playershoot::ShootShuriken)
      .op("ShootFuma", &playershoot::ShootFuma)
      .op("Shootkatana", &playershoot::Shootkatana)
      .needs("attack sound");
}
