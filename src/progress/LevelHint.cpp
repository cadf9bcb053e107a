#include "progress/LevelHint.h"

#include <cmath>
#include <string_view>

#include "core/Tags.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

namespace {
constexpr float kMoved = 0.4f;  // units the ninja walks (or rises) before it counts as a use
constexpr std::string_view kUses[] = {"move", "jump", "fire", "enter"};

bool thrown(const ember::World& w) {
  for (std::string_view tag : {tags::kShoot, tags::kShoot2, tags::kShoot3, tags::kShoot4})
    for (const ember::GameObject* o : w.findAllWithTag(tag))
      if (o->activeInHierarchy() && !o->isTemplate()) return true;
  return false;
}
}  // namespace

ember::GameObject* LevelHint::ninja() const {
  for (const ember::ObjectRef* r : {&player, &player2})
    if (ember::GameObject* o = r->get(); o && o->activeInHierarchy()) return o;
  return nullptr;
}

bool LevelHint::used(const ember::GameObject& n) const {
  const ember::Vec3 p = n.transform.position();
  if (until == "move") return std::fabs(p.x - from_.x) > kMoved;
  if (until == "jump") return p.y - from_.y > kMoved;
  if (until == "fire") return thrown(world());
  return false;  // "enter": only the ninja's going ends it
}

void LevelHint::hide() {
  if (ember::GameObject* h = hint.get()) h->setActive(false);
  up_ = false;
  done_ = true;
}

void LevelHint::onStart() {
  for (std::string_view u : kUses) known_ = known_ || until == u;
  if (!known_)
    world().log().once("LevelHint on '" + gameObject().path() + "': no use '" + until +
                       "' (move, jump, fire, enter); it ends after its seconds only");
}

void LevelHint::onUpdate() {
  if (done_) return;
  ember::GameObject* n = ninja();
  if (!up_) {
    const ember::GameObject* s = show.get();
    if (!s || !s->activeInHierarchy() || !n) return;
    ember::GameObject* h = hint.get();
    if (!h) {
      world().log().once("LevelHint on '" + gameObject().path() + "' has no hint to show");
      done_ = true;
      return;
    }
    h->setActive(true);
    up_ = true;
    left_ = seconds;
    from_ = n->transform.position();
    return;
  }
  left_ -= world().time().deltaTime();
  if (!n || left_ <= 0 || (known_ && used(*n))) hide();
}

}  // namespace emberstone

using emberstone::LevelHint;

EMBER_COMPONENT(LevelHint, t) {
  t.field("show", &LevelHint::show)
      .field("hint", &LevelHint::hint)
      .field("player", &LevelHint::player)
      .field("player2", &LevelHint::player2)
      .field("until", &LevelHint::until)
      .field("seconds", &LevelHint::seconds);
}
