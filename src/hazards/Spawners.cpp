/*
 * Copies a template hazard into the world and plays its cue. The public methods only choose
 * parameters: place puts the copy at the spawner's own transform, while push puts it at a separate
 * point and gives its body a random force. Both go through make, the one place where an empty
 * template is caught.
 */
#include "hazards/Spawners.h"

#include <string>

#include "core/Cues.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace emberstone {

// The field name serves only the log text. A null result makes push skip the force, while place
// has no further use for the copy.
ember::GameObject* Spawner::make(const ember::ObjectRef& tmpl, const char* field, ember::Vec3 pos,
                                 float rotDeg) {
  const ember::GameObject* t = tmpl.get();
  if (!t) {
    world().log().once(type().name + " on '" + gameObject().path() + "': template '" + field +
                       "' is empty, nothing spawned");
    return nullptr;
  }
  return &world().instantiate(*t, pos, rotDeg);
}

void Spawner::place(const ember::ObjectRef& tmpl, const char* field, bool upright,
                    std::string_view cue) {
  const auto& tr = gameObject().transform;
  make(tmpl, field, tr.position(), upright ? 0.0f : tr.rotation());
  // The cue does not depend on the copy: it plays even when the template was empty and nothing
  // appeared.
  if (!cue.empty()) cues::play(world(), cue);
}

void Spawner::push(const ember::ObjectRef& tmpl, const char* field, const ember::ObjectRef& point,
                   const char* pointField, float xMin, float xMax, float yMin, float yMax,
                   std::string_view cue) {
  // The point is checked before the template, so with both unset only the missing point is logged.
  const ember::GameObject* p = point.get();
  if (!p) {
    world().log().once(type().name + " on '" + gameObject().path() + "': spawn point '" +
                       pointField + "' is missing, nothing spawned");
  } else if (ember::GameObject* copy = make(tmpl, field, p->transform.position(), 0.0f)) {
    const float x = world().random().range(xMin, xMax);
    // Equal bounds skip the draw, so a stone takes one number from the world's generator and a
    // meteor takes two.
    const float y = yMin == yMax ? yMin : world().random().range(yMin, yMax);
    // A copy without a body stays in the world where it was made; only the push is left out.
    if (copy->body)
      copy->body->addForce({x, y}, ember::ForceMode::Continuous);
    else
      world().log().once(type().name + ": the copy of '" + copy->name() +
                         "' has no physics body to push");
  }
  if (!cue.empty()) cues::play(world(), cue);
}

void copyarrow::copy() {
  // The quoted name repeats the field name registered below, so a log line points at the field to
  // fill in; rename the two together.
  place(arrow, "arrow", false, cues::kArrow);
}
void copyblock::copy() {
  // The empty braces make an empty string_view, which place tests before playing, so a block
  // appears without a sound.
  place(block, "block", false, {});
}
void copyfire::copy() {
  place(fire, "fire", false, cues::kFire);
}
void copyfireball::copy() {
  place(fireball, "fireball", true, cues::kFireball);
}
void copykunai::copy() {
  place(Kunai, "Kunai", false, cues::kKunai);
}
void copyshuriken::copy() {
  place(Shuriken, "Shuriken", false, cues::kShuriken);
}

void copymetoer::Attack() {
  // Each range runs from low to high, so the strongest push is the first number: -550 is harder to
  // the left than -30.
  push(meteor, "meteor", meteorpoint, "meteorpoint", -550, -30, -50, -10, cues::kMeteor);
}
void copystone::Attack() {
  push(firestone, "firestone", stonepoint, "stonepoint", -2000, -300, 0, 0, cues::kFirestone);
}
void fireballattack::attack() {
  push(fireball, "fireball", fireballpoint, "fireballpoint", -700, -100, 0, 0, {});
}

}  // namespace emberstone

using emberstone::copyarrow;
using emberstone::copyblock;
using emberstone::copyfire;
using emberstone::copyfireball;
using emberstone::copykunai;
using emberstone::copymetoer;
using emberstone::copyshuriken;
using emberstone::copystone;
using emberstone::fireballattack;

EMBER_COMPONENT(copyarrow, t) {
  t.field("arrow", &copyarrow::arrow).op("copy", &copyarrow::copy).needs("arrow sound");
}
// No needs entry here, as copy passes no cue; giving it one calls for naming the sound here as the
// other spawners do.
EMBER_COMPONENT(copyblock, t) {
  t.field("block", &copyblock::block).op("copy", &copyblock::copy);
}
EMBER_COMPONENT(copyfire, t) {
  t.field("fire", &copyfire::fire).op("copy", &copyfire::copy).needs("fire sound");
}
EMBER_COMPONENT(copyfireball, t) {
  t.field("fireball", &copyfireball::fireball)
      .op("copy", &copyfireball::copy)
      .needs("fireball sound");
}
EMBER_COMPONENT(copykunai, t) {
  t.field("Kunai", &copykunai::Kunai).op("copy", &copykunai::copy).needs("kunai sound");
}
EMBER_COMPONENT(copyshuriken, t) {
  t.field("Shuriken", &copyshuriken::Shuriken)
      .op("copy", &copyshuriken::copy)
      .needs("shuriken sound");
}
EMBER_COMPONENT(copymetoer, t) {
  t.field("meteor", &copymetoer::meteor)
      .field("meteorpoint", &copymetoer::meteorpoint)
      .op("Attack", &copymetoer::Attack)
      .needs("meteor sound");
}
EMBER_COMPONENT(copystone, t) {
  t.field("firestone", &copystone::firestone)
      .field("stonepoint", &copystone::stonepoint)
      .op("Attack", &copystone::Attack)
      .needs("firestone sound");
}
EMBER_COMPONENT(fireballattack, t) {
  t.field("fireball", &fireballattack::fireball)
      .field("fireballpoint", &fireballattack::fireballpoint)
      .op("attack", &fireballattack::attack);
}
