/*
 * Loads the stored coins once at start, then on each update shows the current balance on the label
 * and writes it back to the store.
 */
#include "economy/coinpanel.h"

#include "economy/CoinsAmount.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "progress/StoreKeys.h"

namespace emberstone {

void coinpanel::onStart() {
  loadCoins(world());
  showBalance();
}

void coinpanel::onUpdate() {
  showBalance();
  store::write(world().prefs(), store::kCoinsAmount, coins(world()));
}

void coinpanel::showBalance() {
  // Without an object or label nothing is drawn, yet onUpdate still stores the balance.
  ember::GameObject* o = cointext.get();
  if (o && o->label)
    o->label->text = coinLabel(coins(world()));
  else
    world().log().once("coinpanel.cointext has no label; the balance is not shown");
}

}  // namespace emberstone

using emberstone::coinpanel;

EMBER_COMPONENT(coinpanel, t) {
  t.field("cointext", &coinpanel::cointext);
}
