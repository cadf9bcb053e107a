// What the shop's cards tell a player about the price: each item's price label in the colour of
// the live balance against it (gold while the balance covers it, grey while it falls short, green
// once the item is owned), and, for a BUY pressed with too few coins, the refusal cue and a short
// message saying how many are missing. Scene data binds each refused buy (Button::onRefused) to
// TooFewCoins with the item's catalogue row. The buy rules themselves stay with Shopmanager.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Sequence.h"

namespace emberstone {

class ShopPrices : public ember::Component {
 public:
  std::vector<ember::ObjectRef> prices;  // the price labels, in catalogue order
  ember::ObjectRef message;              // label shown after a refused buy
  float messageSeconds = 2;              // how long it shows (real time)
  ember::Color affordable{1, 0.8f, 0.3f, 1};
  ember::Color tooDear{0.55f, 0.53f, 0.6f, 1};
  ember::Color owned{0.6f, 0.95f, 0.55f, 1};

  void onUpdate() override;
  // A buy of catalogue row `item` was refused: plays "buttonback" and says "Not enough coins:
  // N more" for a while.
  void TooFewCoins(int item);

 private:
  ember::Task hideMessage();
};

}  // namespace emberstone
