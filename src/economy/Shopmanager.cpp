#include "economy/Shopmanager.h"

#include <iterator>
#include <string>
#include <string_view>

#include "core/Cues.h"
#include "economy/CoinsAmount.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

struct Shopmanager::Item {
  std::string_view what;  // for the log
  int price;              // coins
  store::Key<int32_t> soldKey;
  int Shopmanager::*sold;
  ember::ObjectRef Shopmanager::*label;
  ember::ObjectRef Shopmanager::*button;
};

namespace {

constexpr std::string_view kSold = "Sold!";

using S = Shopmanager;
const S::Item kCatalogue[] = {
    {"second ninja", 200, store::kNinja2Sold, &S::ninja2Sold, &S::Ninja2Text, &S::BuybuttonNinja2},
    {"kunai", 100, store::kKunaiSold, &S::kunaiSold, &S::kunaiText, &S::Buybuttonkunai},
    {"shuriken", 200, store::kShurikenSold, &S::shurikenSold, &S::shurikenText,
     &S::Buybuttonshuriken},
    {"fuma shuriken", 300, store::kFumaSold, &S::fumaSold, &S::fumaText, &S::Buybuttonfuma},
    {"katana", 400, store::kKatanaSold, &S::katanaSold, &S::katanaText, &S::Buybuttonkatana},
};
enum Row { kNinja2, kKunai, kShuriken, kFuma, kKatana };
static_assert(std::size(kCatalogue) == kShopItems);

void setText(ember::World& w, const ember::ObjectRef& ref, std::string_view text,
             std::string_view who) {
  ember::GameObject* o = ref.get();
  if (o && o->label)
    o->label->text = std::string(text);
  else
    w.log().once(std::string(who) + " has no label; its text is not shown");
}

}  // namespace

int shopPrice(int item) {
  return item >= 0 && item < kShopItems ? kCatalogue[item].price : 0;
}

int32_t shopSoldFlag(const ember::Prefs& p, int item) {
  return item >= 0 && item < kShopItems ? store::read(p, kCatalogue[item].soldKey) : 0;
}

void Shopmanager::onStart() {
  CoinsAmount = store::read(world().prefs(), store::kCoinsAmount);
}

void Shopmanager::onUpdate() {
  ember::World& w = world();
  CoinsAmount = store::read(w.prefs(), store::kCoinsAmount);
  // The sold flags here are last frame's: a sale stored before this shop opened shows from its
  // second frame on.
  CheckSoldItem();
  setText(w, CoinsAmountText, coinLabel(CoinsAmount), "Shopmanager.CoinsAmountText");
  for (const Item& item : kCatalogue) this->*item.sold = store::read(w.prefs(), item.soldKey);
  for (const Item& item : kCatalogue) {
    ember::GameObject* b = (this->*item.button).get();
    if (!b || !b->button) {
      w.log().once("Shopmanager: the " + std::string(item.what) + "'s buy button is not set");
      continue;
    }
    // Any non-zero flag counts as owned here; "Sold!" needs exactly 1.
    b->button->pressable = CoinsAmount >= item.price && this->*item.sold == 0;
  }
}

void Shopmanager::CheckSoldItem() {
  for (const Item& item : kCatalogue)
    if (this->*item.sold == 1) markSold(item);
}

void Shopmanager::markSold(const Item& item) {
  setText(world(), this->*item.label, kSold,
          "Shopmanager: the " + std::string(item.what) + " label");
  setActive(world(), this->*item.button, false,
            "Shopmanager: the " + std::string(item.what) + "'s buy button");
}

void Shopmanager::buy(const Item& item) {
  ember::World& w = world();
  // The buttons' pressable state is set once a frame, so two buys in one frame (two touches)
  // could both pass it: check the live balance and the stored flag again, so that a sale never
  // takes the balance below the price nor charges for an item already owned.
  if (store::read(w.prefs(), item.soldKey) != 0 || coins(w) < item.price) {
    w.log().once("Shopmanager: the " + std::string(item.what) +
                 " cannot be bought now (owned, or too few coins); nothing charged");
    return;
  }
  // Coins and sold flag together, before anything that only shows the sale.
  changeCoins(w, -item.price);  // also stores the new balance under "CoinsAmount"
  store::write(w.prefs(), item.soldKey, 1);
  markSold(item);
  cues::play(w, cues::kCash);
}

void Shopmanager::BuyNinja2() {
  buy(kCatalogue[kNinja2]);
}
void Shopmanager::BuyKunai() {
  buy(kCatalogue[kKunai]);
}
void Shopmanager::BuyShuriken() {
  buy(kCatalogue[kShuriken]);
}
void Shopmanager::BuyFuma() {
  buy(kCatalogue[kFuma]);
}
void Shopmanager::BuyKatana() {
  buy(kCatalogue[kKatana]);
}

}  // namespace emberstone

using emberstone::Shopmanager;

EMBER_COMPONENT(Shopmanager, t) {
  t.field("CoinsAmount", &Shopmanager::CoinsAmount)
      .field("ninja2Sold", &Shopmanager::ninja2Sold)
      .field("kunaiSold", &Shopmanager::kunaiSold)
      .field("shurikenSold", &Shopmanager::shurikenSold)
      .field("fumaSold", &Shopmanager::fumaSold)
      .field("katanaSold", &Shopmanager::katanaSold)
      .field("CoinsAmountText", &Shopmanager::CoinsAmountText)
      .field("Ninja2Text", &Shopmanager::Ninja2Text)
      .field("kunaiText", &Shopmanager::kunaiText)
      .field("shurikenText", &Shopmanager::shurikenText)
      .field("fumaText", &Shopmanager::fumaText)
      .field("katanaText", &Shopmanager::katanaText)
      .field("BuybuttonNinja2", &Shopmanager::BuybuttonNinja2)
      .field("Buybuttonkunai", &Shopmanager::Buybuttonkunai)
      .field("Buybuttonshuriken", &Shopmanager::Buybuttonshuriken)
      .field("Buybuttonfuma", &Shopmanager::Buybuttonfuma)
      .field("Buybuttonkatana", &Shopmanager::Buybuttonkatana)
      .op("BuyNinja2", &Shopmanager::BuyNinja2)
      .op("BuyKunai", &Shopmanager::BuyKunai)
      .op("BuyShuriken", &Shopmanager::BuyShuriken)
      .op("BuyFuma", &Shopmanager::BuyFuma)
      .op("BuyKatana", &Shopmanager::BuyKatana)
      .op("CheckSoldItem", &Shopmanager::CheckSoldItem)
      .needs("cash sound");
}
