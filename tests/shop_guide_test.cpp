// The shop as a player meets it: prices against the live balance, a buy refused for too few
// coins says so (and charges nothing), the loadout shows the stored choice with the default
// weapon, and the rewarded-video offer appears only while a video is loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/CoinsAmount.h"
#include "economy/ShopPrices.h"
#include "engine/ads/Ads.h"
#include "engine/input/Input.h"
#include "fixtures/shop/ShopHarness.h"

using namespace emberstone;

namespace {

const char* const kPrices[] = {"Shop/Ninja2Price", "Shop/KunaiPrice", "Shop/ShurikenPrice",
                               "Shop/FumaPrice", "Shop/KatanaPrice"};

struct Guide : shop_test::ShopHarness {
  ember::FakeAds* ads = nullptr;
  explicit Guide(int adLoadFrames = 1) {
    auto client = std::make_unique<ember::FakeAds>(w.time(), adLoadFrames, 0);
    ads = client.get();
    w.adService().replace(std::move(client));
    w.scenes().add("Guide", std::string(EMBER_TEST_DIR) + "/fixtures/shop/shop_guide.json");
  }
  void enter(int balance) {
    store().setInt("CoinsAmount", balance);
    load("Guide");
    frames(1);
  }
  // Each price's colour as a letter: g(old) affordable, x too dear, o(wned).
  std::string colours() {
    const ShopPrices& p = comp<ShopPrices>("Shop");
    std::string out;
    for (const char* path : kPrices) {
      const ember::Color c = at(path).label->color;
      out += c == p.affordable ? 'g' : c == p.tooDear ? 'x' : c == p.owned ? 'o' : '?';
    }
    return out;
  }
  // A real press and release on the button, as a finger would.
  void tap(std::string_view path) {
    w.input().clickOn(at(path));
    frames(2);
  }
  bool on(std::string_view path) { return at(path).activeSelf(); }
};

TEST(ShopGuide, PricesFollowTheLiveBalance) {
  Guide h;
  h.enter(150);
  EXPECT_EQ(h.colours(), "xgxxx");
  h.tap("Shop/BuyKunai");  // 50 left
  h.frames(1);
  EXPECT_EQ(h.text("Shop/KunaiPrice"), "Sold!");
  EXPECT_EQ(h.colours(), "xoxxx");
  changeCoins(h.w, 150);  // a chest or a video pays out while the shop is open: 200
  h.frames(1);
  EXPECT_EQ(h.colours(), "gogxx");
  changeCoins(h.w, 200);
  h.frames(1);
  EXPECT_EQ(h.colours(), "goggg");
}

TEST(ShopGuide, ABuyWithTooFewCoinsSaysHowManyAreMissingAndChargesNothing) {
  Guide h;
  h.enter(150);
  EXPECT_FALSE(h.pressable("Shop/BuyNinja2"));
  h.tap("Shop/BuyNinja2");
  EXPECT_TRUE(h.on("Shop/Message"));
  EXPECT_EQ(h.text("Shop/Message"), "Not enough coins: 50 G more");
  EXPECT_EQ(coins(h.w), 150);
  EXPECT_EQ(h.store().getInt("Ninja2Sold"), 0);
  EXPECT_EQ(h.cueCount("cash sound", "play"), 0);
  h.tap("Shop/BuyKatana");  // another refusal: the newest shows, for its own full time
  EXPECT_EQ(h.text("Shop/Message"), "Not enough coins: 250 G more");
  h.seconds(1.9);
  EXPECT_TRUE(h.on("Shop/Message"));
  h.seconds(0.2);
  EXPECT_FALSE(h.on("Shop/Message")) << "gone two seconds after the last refusal";
  // An affordable buy goes through as before and says nothing.
  h.tap("Shop/BuyKunai");
  EXPECT_FALSE(h.on("Shop/Message"));
  EXPECT_EQ(coins(h.w), 50);
  EXPECT_EQ(h.cueCount("cash sound", "play"), 1);
}

TEST(ShopGuide, TheLoadoutShowsTheStoredChoiceAndTheDefaultWeapon) {
  {
    Guide h;  // nothing chosen yet: the first ninja and the kunai every level starts with
    h.enter(0);
    EXPECT_TRUE(h.on("Select/Slot/Ninja1") && h.on("Select/Slot/Kunai"));
    EXPECT_FALSE(h.on("Select/Slot/Ninja2") || h.on("Select/Slot/Shuriken"));
    EXPECT_TRUE(h.on("Select/WeaponPanel/KunaiEntry/Chosen"));
    EXPECT_TRUE(h.on("Select/NinjaPanel/Ninja1Entry/Chosen"));
    h.click("Select/WeaponPanel/FumaEntry");
    h.frames(1);
    EXPECT_EQ(h.store().getInt("currentWeapon"), 3);
    EXPECT_TRUE(h.on("Select/Slot/Fuma"));
    EXPECT_FALSE(h.on("Select/Slot/Kunai"));
    EXPECT_TRUE(h.on("Select/WeaponPanel/FumaEntry/Chosen"));
    EXPECT_FALSE(h.on("Select/WeaponPanel/KunaiEntry/Chosen"));
  }
  Guide h;  // a choice from an earlier visit shows from the first frame
  h.store().setInt("currentPlayer", 1);
  h.store().setInt("currentWeapon", 4);
  h.enter(0);
  EXPECT_TRUE(h.on("Select/Slot/Ninja2") && h.on("Select/Slot/Katana"));
  EXPECT_FALSE(h.on("Select/Slot/Ninja1") || h.on("Select/Slot/Kunai"));
  EXPECT_TRUE(h.on("Select/NinjaPanel/Ninja2Entry/Chosen"));
  EXPECT_TRUE(h.on("Select/WeaponPanel/KatanaEntry/Chosen"));
}

TEST(ShopGuide, TheVideoOfferShowsOnlyWhileAVideoIsLoaded) {
  Guide h(/*adLoadFrames=*/5);
  h.enter(10);
  EXPECT_FALSE(h.active("Video/Watch")) << "nothing loaded yet";
  h.frames(5);
  ASSERT_TRUE(h.active("Video/Watch"));
  h.tap("Video/Watch");  // shown, and closed at once by the fake client
  EXPECT_EQ(h.ads->count("rewarded video", "show"), 1);
  EXPECT_EQ(coins(h.w), 11) << "one coin per closed video";
  EXPECT_EQ(h.cueCount("coin sound", "play"), 1);
  h.frames(1);
  EXPECT_FALSE(h.active("Video/Watch")) << "watched: no video until the next load";
  h.frames(30);
  EXPECT_FALSE(h.active("Video/Watch"));
  EXPECT_EQ(coins(h.w), 11);
}

}  // namespace
