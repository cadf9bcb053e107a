/*
 * Splits the drop in two: Copy only starts the sequence and returns at once, while copy does the
 * waiting and spawning.
 */
#include "economy/Copycoin.h"

#include "engine/base/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

namespace {
constexpr float kMinWait = 30.0f;   // s of game time
constexpr float kMaxWait = 130.0f;  // inclusive
}  // namespace

void Copycoin::Copy() {
  startSequence("copy", copy());
}

ember::Task Copycoin::copy() {
  co_await ember::Seconds{world().random().range(kMinWait, kMaxWait)};
  // Template and position are both read after the wait, so the coin appears where this object is
  // by then.
  if (ember::GameObject* tmpl = coin.get()) {
    const auto& here = gameObject().transform;
    world().instantiate(*tmpl, here.position(), here.rotation());
  } else {
    world().log().once("Copycoin.coin is not set; no coin is dropped");
  }
}

}  // namespace emberstone

using emberstone::Copycoin;

EMBER_COMPONENT(Copycoin, t) {
  t.field("coin", &Copycoin::coin).op("Copy", &Copycoin::Copy);
}
