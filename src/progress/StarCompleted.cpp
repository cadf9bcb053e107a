#include "progress/StarCompleted.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/LivesLeft.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {
struct ResultStarsInstance {
  ember::Ref<StarCompleted> live;
};
}  // namespace

StarCompleted* StarCompleted::instance(ember::World& w) {
  return w.runState<ResultStarsInstance>().live.get();
}

void StarCompleted::onCreate() {
  auto& rec = world().runState<ResultStarsInstance>();
  if (!rec.live) rec.live = ember::Ref<StarCompleted>(this);
}

void StarCompleted::onStart() {
  // The result screen is hidden all through play, so the ninja (always in play, and still there
  // in the frame after the exit shows the screen) can never be below it: when nothing on or
  // below the screen counts lives, the ninja in play does.
  auto lives = livesOnOrBelow(gameObject());
  if (!lives) lives = livesInPlay(world());
  if (!lives) {
    world().log().once("StarCompleted: no Damage in play; no result stars");
    return;
  }
  StarCount = *lives;
  if (StarCount >= 1) startSequence("Star1Appear", Star1Appear());
  if (StarCount >= 2) startSequence("Star2Appear", Star2Appear());
  if (StarCount >= 3) startSequence("Star3Appear", Star3Appear());
}

ember::Task StarCompleted::Star1Appear() {
  co_await ember::Seconds{1.0};
  setActive(world(), star1, true, "StarCompleted.star1");
}

ember::Task StarCompleted::Star2Appear() {
  co_await ember::Seconds{1.5};
  setActive(world(), star2, true, "StarCompleted.star2");
}

ember::Task StarCompleted::Star3Appear() {
  co_await ember::Seconds{2.0};
  setActive(world(), star3, true, "StarCompleted.star3");
}

}  // namespace emberstone

using emberstone::StarCompleted;

EMBER_COMPONENT(StarCompleted, t) {
  t.field("star1", &StarCompleted::star1)
      .field("star2", &StarCompleted::star2)
      .field("star3", &StarCompleted::star3)
      .field("StarCount", &StarCompleted::StarCount);
}
