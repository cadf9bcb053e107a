// The shop: the balance label, the five items for sale, their "Sold!" labels and buy buttons.
//
// Catalogue (price in coins, sold key):
//   second ninja  200  "Ninja2Sold"      kunai    100  "KunaiSold"
//   shuriken      200  "ShurikenSold"    fuma     300  "FumaSold"     katana  400  "KatanaSold"
//
// Everything shown is derived every frame from the store: a buy button is pressable exactly while
// the stored balance covers the price and the item is not sold. A sale takes the coins from the
// shared balance (CoinsAmount.h), so the shop's scene needs a running coin panel.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ember {
class Prefs;
}

namespace emberstone {

// The catalogue by row, in table order: 0 second ninja, 1 kunai, 2 shuriken, 3 fuma, 4 katana.
inline constexpr int kShopItems = 5;
int shopPrice(int item);                                // coins; 0 outside the catalogue
int32_t shopSoldFlag(const ember::Prefs& p, int item);  // the stored sold key; 0 outside

class Shopmanager : public ember::Component {
 public:
  int CoinsAmount = 0;  // the stored balance as last read (not the live shared balance)
  int ninja2Sold = 0, kunaiSold = 0, shurikenSold = 0, fumaSold = 0, katanaSold = 0;
  ember::ObjectRef CoinsAmountText;  // label: the balance, "350 G"
  ember::ObjectRef Ninja2Text, kunaiText, shurikenText, fumaText, katanaText;  // item labels
  ember::ObjectRef BuybuttonNinja2, Buybuttonkunai, Buybuttonshuriken, Buybuttonfuma,
      Buybuttonkatana;

  void BuyNinja2();
  void BuyKunai();
  void BuyShuriken();
  void BuyFuma();
  void BuyKatana();
  // Marks every item whose sold flag (as last read) is 1: "Sold!" and its buy button hidden.
  void CheckSoldItem();

  void onStart() override;
  void onUpdate() override;

  struct Item;  // one catalogue row (Shopmanager.cpp)

 private:
  void buy(const Item& item);
  void markSold(const Item& item);
};

}  // namespace emberstone
