#include "economy/Coin.h"

#include "core/Cues.h"
#include "core/Names.h"
#include "core/TimeScale.h"
#include "economy/CoinsAmount.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

namespace {
constexpr float kDrift = 0.07f;  // units per frame, to the left (frame-rate bound, not per s)
constexpr float kLineY = -3.1f;  // the height coins drift along
constexpr float kLineZ = 1.0f;

// Whichever ninja plays collects: a player who bought the second ninja keeps earning.
bool collects(const ember::GameObject& other) {
  const std::string_view n = other.name();
  return n == names::kPlayer || n == names::kPlayer2 || n == names::kPlayergirl;
}
}  // namespace

void CollectableCoin::onTriggerEnter(ember::GameObject& other) {
  // The second ninja of the fire world touches with her body and her sensor in one step: the
  // coin, gone at the end of the frame, counts once.
  if (!collects(other) || gameObject().destroyed()) return;
  cues::play(world(), cues::kCoin);
  changeCoins(world(), +1);
  world().destroy(gameObject());
}

void coin::onUpdate() {
  if (!timeRunning(world())) return;
  const float x = gameObject().transform.localPosition().x;
  gameObject().transform.setLocalPosition({x - kDrift, kLineY, kLineZ});
}

}  // namespace emberstone

using emberstone::coin;
using emberstone::coinfinal;

EMBER_COMPONENT(coin, t) {
  t.needs("coin sound");
}
EMBER_COMPONENT(coinfinal, t) {
  t.needs("coin sound");
}
