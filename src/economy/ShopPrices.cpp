/*
 * Colours the price labels at each update and answers a refused buy. Prices and sold flags come
 * from Shopmanager's catalogue by row, so the order of the labels must match it. The balance is
 * the live shared one, not Shopmanager's stored copy.
 */
#include "economy/ShopPrices.h"

#include <string>

#include "core/Cues.h"
#include "economy/CoinsAmount.h"
#include "economy/Shopmanager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "progress/Switch.h"

namespace emberstone {

void ShopPrices::onUpdate() {
  ember::World& w = world();
  const int32_t balance = coins(w);
  for (size_t i = 0; i < prices.size(); ++i) {
    ember::GameObject* o = prices[i].get();
    if (!o || !o->label) {
      w.log().once("ShopPrices.prices[" + std::to_string(i) + "] is not a label; not coloured");
      continue;
    }
    const int item = static_cast<int>(i);
    // Ownership is tested first, so an owned item stays green however low the balance falls.
    o->label->color = shopSoldFlag(w.prefs(), item) != 0 ? owned
                      : balance >= shopPrice(item)       ? affordable
                                                         : tooDear;
  }
}

void ShopPrices::TooFewCoins(int item) {
  ember::World& w = world();
  cues::play(w, cues::kButtonBack);  // the refusal is heard as well as read
  ember::GameObject* m = message.get();
  if (!m || !m->label) return w.log().once("ShopPrices.message is not a label; nothing said");
  // Widened to 64 bits because the balance may be far below zero, where a 32-bit difference would
  // overflow. Price 300 with 120 coins gives 180; zero or less drops the figure from the message.
  const int64_t missing = static_cast<int64_t>(shopPrice(item)) - coins(w);
  m->label->text = missing > 0 ? "Not enough coins: " + std::to_string(missing) + " G more"
                               : std::string("Not enough coins");
  m->setActive(true);
  // Ends the earlier countdown: with 2 s shown, a second refusal at 1.5 s keeps the message until
  // 3.5 s, not 2 s.
  stopSequence("hideMessage");
  startSequence("hideMessage", hideMessage());
}

ember::Task ShopPrices::hideMessage() {
  co_await ember::RealSeconds{messageSeconds};
  setActive(world(), message, false, "ShopPrices.message");
}

}  // namespace emberstone

using emberstone::ShopPrices;

EMBER_COMPONENT(ShopPrices, t) {
  t.field("prices", &ShopPrices::prices)
      .field("message", &ShopPrices::message)
      .field("messageSeconds", &ShopPrices::messageSeconds)
      .field("affordable", &ShopPrices::affordable)
      .field("tooDear", &ShopPrices::tooDear)
      .field("owned", &ShopPrices::owned)
      .op("TooFewCoins", &ShopPrices::TooFewCoins);
}
