#include "bosses/coinboss.h"

#include <string>

#include "bosses/BossParts.h"
#include "bosses/StoneBossHealth.h"
#include "engine/scene/World.h"

namespace emberstone {

int& coinboss::healthboss(ember::World& w) {
  return w.runState<CoinBossHealth>().healthboss;
}

void coinboss::onStart() {
  if (auto* h = gameObject().get<StoneBossHealth>())
    healthboss(world()) = h->health;
  else  // the shared value keeps what it held (0 at first)
    boss::logMissing(*this, "no StoneBossHealth on its own object to read");
}

void coinboss::onUpdate() {
  if (healthboss(world()) > 0) return;
  const ember::ObjectRef* coins[] = {&Coin1, &Coin2, &Coin3, &Coin4, &Coin5};
  const char* names[] = {"Coin1", "Coin2", "Coin3", "Coin4", "Coin5"};
  for (int i = 0; i < 5; ++i) {
    if (ember::GameObject* c = coins[i]->get())
      c->setActive(true);      // already shown coins stay shown
    else if (!coins[i]->id())  // unset in the scene data; a collected coin is simply gone
      boss::logMissing(*this, std::string(names[i]) + " is not set");
  }
}

void coinboss::describe(ember::TypeBuilder<coinboss>& t) {
  t.field("Coin1", &coinboss::Coin1)
      .field("Coin2", &coinboss::Coin2)
      .field("Coin3", &coinboss::Coin3)
      .field("Coin4", &coinboss::Coin4)
      .field("Coin5", &coinboss::Coin5);
}

}  // namespace emberstone

using emberstone::coinboss;

EMBER_COMPONENT(coinboss, t) {
  coinboss::describe(t);
}
