/*
 * Copies the sold flags from the store into the fields, then switches the selection entries from
 * those copies. Polling replaces any signal from the shop: a sale stored by Shopmanager is picked
 * up at the next update. Because entries are set again each time, switching one elsewhere does not
 * last.
 */
#include "economy/PlayerBuy.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

void PlayerBuy::onUpdate() {
  ember::World& w = world();
  const ember::Prefs& p = w.prefs();
  // All flags are refreshed before any entry is switched, so one pass never mixes old and new
  // values.
  ninja2Sold = store::read(p, store::kNinja2Sold);
  kunaiSold = store::read(p, store::kKunaiSold);
  shurikenSold = store::read(p, store::kShurikenSold);
  fumaSold = store::read(p, store::kFumaSold);
  katanaSold = store::read(p, store::kKatanaSold);
  // Only 1 counts as bought. The running figure is only ever switched on.
  if (ninja2Sold == 1) {
    setActive(w, ninja2, true, "PlayerBuy.ninja2");
    setActive(w, ninjagirlrun, true, "PlayerBuy.ninjagirlrun");
  } else {
    setActive(w, ninja2, false, "PlayerBuy.ninja2");
  }
  setActive(w, weapon1, kunaiSold == 1, "PlayerBuy.weapon1");
  setActive(w, weapon2, shurikenSold == 1, "PlayerBuy.weapon2");
  setActive(w, weapon3, fumaSold == 1, "PlayerBuy.weapon3");
  setActive(w, weapon4, katanaSold == 1, "PlayerBuy.weapon4");
}

}  // namespace emberstone

using emberstone::PlayerBuy;

// The sold flags are bound as fields, but onUpdate overwrites them before use, so values from
// scene data cannot unlock an entry.
EMBER_COMPONENT(PlayerBuy, t) {
  t.field("ninja2", &PlayerBuy::ninja2)
      .field("weapon1", &PlayerBuy::weapon1)
      .field("weapon2", &PlayerBuy::weapon2)
      .field("weapon3", &PlayerBuy::weapon3)
      .field("weapon4", &PlayerBuy::weapon4)
      .field("ninjagirlrun", &PlayerBuy::ninjagirlrun)
      .field("ninja2Sold", &PlayerBuy::ninja2Sold)
      .field("kunaiSold", &PlayerBuy::kunaiSold)
      .field("shurikenSold", &PlayerBuy::shurikenSold)
      .field("fumaSold", &PlayerBuy::fumaSold)
      .field("katanaSold", &PlayerBuy::katanaSold);
}
