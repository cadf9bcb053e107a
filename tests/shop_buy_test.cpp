// The shop: balance label, buy buttons, sales and what a later visit shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/CoinsAmount.h"
#include "economy/Shopmanager.h"
#include "fixtures/shop/ShopHarness.h"

using namespace emberstone;
using shop_test::ShopHarness;

namespace {

// The tests put a balance, and sometimes sold keys, into the harness's store, open the shop, run a
// frame so that labels and buttons catch up, then click and compare. Results are read from the
// store, the live coin count, the labels and the objects' active state. The three arrays list the
// same five items in one order, and the loops read kItems and kEntries with a shared index. The
// order also fixes the strings pressableItems builds, so expected lists must follow it.
const char* const kItems[] = {"Ninja2", "Kunai", "Shuriken", "Fuma", "Katana"};
const char* const kSoldKeys[] = {"Ninja2Sold", "KunaiSold", "ShurikenSold", "FumaSold",
                                 "KatanaSold"};
// The ninja's entry lives in its own panel; the four weapons share the other.
const char* const kEntries[] = {"Select/NinjaPanel/Ninja2Entry", "Select/WeaponPanel/KunaiEntry",
                                "Select/WeaponPanel/ShurikenEntry", "Select/WeaponPanel/FumaEntry",
                                "Select/WeaponPanel/KatanaEntry"};

std::string buy(const char* item) {
  return std::string("Shop/Buy") + item;
}
std::string label(const char* item) {
  return std::string("Shop/") + item + "Label";
}

// Which buy buttons can be pressed, as "Kunai Shuriken ...".
std::string pressableItems(ShopHarness& h) {
  // A space goes in only before a later item, so no buyable item gives "" and one gives just its
  // name.
  std::string out;
  for (const char* item : kItems)
    if (h.pressable(buy(item))) out += (out.empty() ? "" : " ") + std::string(item);
  return out;
}

}  // namespace

TEST(Shop, BuyButtonsPressableExactlyWhileTheBalanceCoversThePrice) {
  struct Case {
    int balance;
    const char* pressable;
  };
  // The pairs 99/100, 199/200 and 399/400 lie just below and exactly on a price, so a balance
  // equal to the price must be enough. A negative balance buys nothing, yet is still shown with
  // its sign as "-50 G".
  for (const Case& c : {Case{99, ""}, Case{100, "Kunai"}, Case{199, "Kunai"},
                        Case{200, "Ninja2 Kunai Shuriken"}, Case{399, "Ninja2 Kunai Shuriken Fuma"},
                        Case{400, "Ninja2 Kunai Shuriken Fuma Katana"}, Case{-50, ""}}) {
    // A new harness for each case, so no balance carries over.
    ShopHarness h;
    h.store().setInt("CoinsAmount", c.balance);
    h.open();
    h.frames(1);
    EXPECT_EQ(pressableItems(h), c.pressable) << "balance " << c.balance;
    EXPECT_EQ(h.text("Shop/Balance"), std::to_string(c.balance) + " G");
  }
}

TEST(Shop, ASaleTakesThePriceRecordsTheItemAndShowsSold) {
  ShopHarness h;
  h.store().setInt("CoinsAmount", 250);
  h.open();
  h.frames(1);
  EXPECT_FALSE(h.at("Select/WeaponPanel/KunaiEntry").activeSelf());
  // 250 - 100 leaves 150. The store, the live count, the label, the button and the sound must all
  // change within the click, before another frame runs.
  h.click("Shop/BuyKunai");
  EXPECT_EQ(h.store().getInt("KunaiSold"), 1);
  EXPECT_EQ(h.store().getInt("CoinsAmount"), 150);
  EXPECT_EQ(coins(h.w), 150);
  EXPECT_EQ(h.text("Shop/KunaiLabel"), "Sold!");
  EXPECT_FALSE(h.active("Shop/BuyKunai"));
  EXPECT_EQ(h.cueCount("cash sound", "play"), 1);
  // The balance label and the selection entry are checked only after this frame, when the shop has
  // updated them.
  h.frames(1);
  EXPECT_EQ(h.text("Shop/Balance"), "150 G");
  // 150 would still cover the kunai's 100, so the empty list also shows that a sold item cannot be
  // bought again.
  EXPECT_EQ(pressableItems(h), "") << "150 is below every other price";
  EXPECT_TRUE(h.at("Select/WeaponPanel/KunaiEntry").activeSelf())
      << "the bought weapon can be chosen";
  EXPECT_FALSE(h.at("Select/WeaponPanel/ShurikenEntry").activeSelf());
}

TEST(Shop, TooFewCoinsBuysNothing) {
  ShopHarness h;
  h.store().setInt("CoinsAmount", 99);
  h.open();
  h.frames(1);
  h.click("Shop/BuyKunai");  // not pressable: the click does nothing
  // Called past the button (another binding, a stale pressable state): still nothing charged.
  h.comp<Shopmanager>("Shop").BuyKunai();
  h.frames(1);
  EXPECT_EQ(coins(h.w), 99);
  // Asks for the key itself, since a stored 0 would also count as a write.
  EXPECT_FALSE(h.store().hasKey("KunaiSold"));
  EXPECT_EQ(h.text("Shop/KunaiLabel"), "100 G");
  EXPECT_TRUE(h.active("Shop/BuyKunai"));
  EXPECT_EQ(h.cueCount("cash sound", "play"), 0);
}

TEST(Shop, TwoBuysInOneFrameNeverOverspendNorChargeTwice) {
  ShopHarness h;
  h.store().setInt("CoinsAmount", 300);
  h.open();
  h.frames(1);
  // Both buttons were pressable at the frame's start; after the kunai only 200 are left.
  h.click("Shop/BuyKunai");
  // No frame has run since the first click, so the button's state is stale and the purchase itself
  // must compare 200 with the price of 300.
  h.click("Shop/BuyFuma");
  // The 200 left would cover a second kunai, so only the sale already recorded can stop this call.
  h.comp<Shopmanager>("Shop").BuyKunai();  // the kunai once more, before the button update
  EXPECT_EQ(coins(h.w), 200);
  EXPECT_EQ(h.store().getInt("CoinsAmount"), 200);
  EXPECT_EQ(h.store().getInt("KunaiSold"), 1);
  EXPECT_FALSE(h.store().hasKey("FumaSold"));
  EXPECT_EQ(h.text("Shop/FumaLabel"), "300 G");
  EXPECT_EQ(h.cueCount("cash sound", "play"), 1);
}

TEST(Shop, SalesShowAsSoldOnALaterVisitFromTheSecondFrame) {
  ShopHarness h;
  h.store().setInt("CoinsAmount", 1000);
  h.open();
  h.frames(1);
  h.click("Shop/BuyNinja2");
  h.click("Shop/BuyFuma");
  h.frames(1);
  EXPECT_TRUE(h.at("Select/NinjaPanel/Ninja2Entry").activeSelf());
  EXPECT_TRUE(h.active("Select/NinjaGirlRun"));

  // The same harness keeps its store, so the sold keys and the 500 left (1000 - 200 - 300) meet a
  // newly opened shop.
  h.open();  // the shop entered again
  EXPECT_EQ(h.text("Shop/FumaLabel"), "300 G");
  h.frames(1);
  // The first frame has not read the sold keys yet, but the button is already not pressable.
  EXPECT_EQ(h.text("Shop/FumaLabel"), "300 G");
  EXPECT_TRUE(h.active("Shop/BuyFuma"));
  EXPECT_FALSE(h.pressable("Shop/BuyFuma"));
  EXPECT_FALSE(h.pressable("Shop/BuyNinja2"));
  h.frames(1);
  for (const char* item : {"Ninja2", "Fuma"}) {
    EXPECT_EQ(h.text(label(item)), "Sold!") << item;
    EXPECT_FALSE(h.active(buy(item))) << item;
  }
  EXPECT_EQ(h.text("Shop/KunaiLabel"), "100 G");
  EXPECT_EQ(h.text("Shop/Balance"), "500 G");
  // 500 covers all five prices, so the ninja and the fuma are missing because they are sold, not
  // because they are too dear.
  EXPECT_EQ(pressableItems(h), "Kunai Shuriken Katana");
  EXPECT_TRUE(h.at("Select/WeaponPanel/FumaEntry").activeSelf());
  EXPECT_FALSE(h.at("Select/WeaponPanel/KatanaEntry").activeSelf());
}

TEST(Shop, FreshStoreShowsNothingSoldNothingBuyableAndHidesEveryEntry) {
  ShopHarness h;
  h.open();
  // Two frames, because sold keys show only from the second one; after one frame the "Sold!"
  // checks would prove little.
  h.frames(2);
  EXPECT_EQ(h.text("Shop/Balance"), "0 G");
  EXPECT_EQ(pressableItems(h), "");
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(h.text(label(kItems[i])), "Sold!") << kItems[i];
    EXPECT_TRUE(h.active(buy(kItems[i]))) << kItems[i];
    EXPECT_FALSE(h.at(kEntries[i]).activeSelf()) << kEntries[i];
  }
  EXPECT_FALSE(h.active("Select/NinjaGirlRun"));
  // Showing the shop writes nothing but the balance (the coin panel's).
  EXPECT_EQ(h.keys(), std::vector<std::string>{"CoinsAmount"});
}

TEST(Shop, OnlyAStoredOneShowsSoldButAnyNonZeroBlocksTheBuy) {
  ShopHarness h;
  h.store().setInt("CoinsAmount", 1000);
  // 2 is neither unsold (0) nor the 1 a sale writes. With 1000 coins every price is covered, so
  // only these keys can hold the buttons back.
  for (const char* key : kSoldKeys) h.store().setInt(key, 2);
  h.open();
  h.frames(2);
  EXPECT_EQ(pressableItems(h), "");
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(h.text(label(kItems[i])), "Sold!") << kItems[i];
    EXPECT_TRUE(h.active(buy(kItems[i]))) << kItems[i];
    EXPECT_FALSE(h.at(kEntries[i]).activeSelf()) << kEntries[i];
  }
  // Calls past the button, so the purchase code must honour the stored 2 by itself.
  h.comp<Shopmanager>("Shop").BuyKatana();
  EXPECT_EQ(coins(h.w), 1000) << "an item already recorded is not charged again";
}
