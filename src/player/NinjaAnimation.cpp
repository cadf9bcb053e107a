/*
 * Derives two animation parameters by comparing the ninja's x and life count with the values kept
 * from the frame before.
 */
#include "player/NinjaAnimation.h"

#include <cmath>

#include "core/Lives.h"
#include "engine/media/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "player/Damage.h"

namespace emberstone {

namespace {
// Without a `Damage` the count is a constant 0, so "hurt" is never triggered.
int livesOf(const ember::GameObject& o) {
  const Damage* d = o.get<Damage>();
  return d ? d->livesLeft() : 0;
}
}  // namespace

void NinjaAnimation::onStart() {
  // Starting from the real values keeps the first update from seeing a move or a lost life.
  lastX = gameObject().transform.position().x;
  lastLives = livesOf(gameObject());
}

void NinjaAnimation::onUpdate() {
  ember::Animator* a = gameObject().animator.get();
  const float x = gameObject().transform.position().x;
  const int lives = livesOf(gameObject());
  if (a) {
    a->setBool("moving", std::fabs(x - lastX) > walkSpeed * ember::Time::kFrame);
    // Going from 3 lives to 2 triggers it; from 1 to 0 does not.
    if (lives < lastLives && lives > 0) a->setTrigger("hurt");
  }
  lastX = x;
  lastLives = lives;
}

void NinjaAnimation::describe(ember::TypeBuilder<NinjaAnimation>& t) {
  t.field("walkSpeed", &NinjaAnimation::walkSpeed);
}

}  // namespace emberstone

static const ember::Registrar<emberstone::NinjaAnimation> kNinjaAnimationType(
    "NinjaAnimation", &emberstone::NinjaAnimation::describe);
