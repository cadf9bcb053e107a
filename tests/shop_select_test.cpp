// Choosing the character and the weapon for the levels.
#include <gtest/gtest.h>

#include <string>

#include "economy/SelectPlayer.h"
#include "fixtures/shop/ShopHarness.h"

using namespace emberstone;
using shop_test::ShopHarness;

namespace {

// Each test starts from a shop that is already open and one frame old, then clicks through the
// ninja and weapon panels. A choice is checked in three places: the number in the store, the
// active marker, and the panel, which must have closed. weaponMarkers joins all active markers in
// a fixed order, so a result of one name also proves the other three are off.
struct Select : ShopHarness {
  Select() {
    open();
    frames(1);
  }
  // The active weapon markers, as "Kunai Fuma ...".
  std::string weaponMarkers() {
    std::string out;
    for (const char* w : {"Kunai", "Shuriken", "Fuma", "Katana"})
      if (at(std::string("Select/Icon") + w).activeSelf())
        out += (out.empty() ? "" : " ") + std::string(w);
    return out;
  }
};

}  // namespace

TEST(SelectPlayer, ChoosingANinjaStoresItMovesTheMarkerAndClosesThePanel) {
  Select h;
  h.click("Select/OpenNinjas");
  EXPECT_TRUE(h.active("Select/NinjaPanel"));
  EXPECT_TRUE(h.active("Select/Icon")) << "opening does not reflect the stored choice";
  h.click("Select/NinjaPanel/Ninja1Entry");  // the second ninja's entry is hidden until bought
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(h.store().getInt("currentPlayer", -1), 0);
  EXPECT_FALSE(h.active("Select/NinjaPanel"));

  h.click("Select/OpenNinjas");
  // Nothing was bought, so the entry is switched on by hand to make it clickable.
  h.at("Select/NinjaPanel/Ninja2Entry").setActive(true);
  h.click("Select/NinjaPanel/Ninja2Entry");
  EXPECT_EQ(h.store().getInt("currentPlayer"), 1);
  EXPECT_FALSE(h.active("Select/Icon"));
  EXPECT_TRUE(h.active("Select/Icon2"));
  EXPECT_FALSE(h.active("Select/NinjaPanel"));

  h.click("Select/OpenNinjas");
  h.click("Select/NinjaPanel/Back");
  EXPECT_FALSE(h.active("Select/NinjaPanel"));
  EXPECT_EQ(h.store().getInt("currentPlayer"), 1) << "going back keeps the choice";
  // The full key list shows that choosing a ninja writes no weapon; CoinsAmount comes from showing
  // the shop.
  EXPECT_EQ(h.keys(), (std::vector<std::string>{"CoinsAmount", "currentPlayer"}));
}

TEST(SelectPlayer, ChoosingAWeaponStoresOneToFourAndLeavesOnlyItsMarker) {
  struct Case {
    const char* entry;
    int stored;
    const char* marker;
  };
  Select h;
  // One harness serves all four cases, and each choice differs from the one before, so the old
  // marker must go out as the new one lights.
  for (const Case& c : {Case{"Fuma", 3, "Fuma"}, Case{"Kunai", 1, "Kunai"},
                        Case{"Katana", 4, "Katana"}, Case{"Shuriken", 2, "Shuriken"}}) {
    h.click("Select/OpenWeapons");
    EXPECT_TRUE(h.active("Select/WeaponPanel"));
    h.at(std::string("Select/WeaponPanel/") + c.entry + "Entry").setActive(true);
    h.click(std::string("Select/WeaponPanel/") + c.entry + "Entry");
    EXPECT_EQ(h.store().getInt("currentWeapon"), c.stored) << c.entry;
    EXPECT_EQ(h.weaponMarkers(), c.marker) << c.entry;
    EXPECT_FALSE(h.active("Select/WeaponPanel")) << c.entry;
  }
  h.click("Select/OpenWeapons");
  h.click("Select/WeaponPanel/Back");
  EXPECT_FALSE(h.active("Select/WeaponPanel"));
  // Still 2, the shuriken chosen last: going back writes no new choice.
  EXPECT_EQ(h.store().getInt("currentWeapon"), 2);
}

TEST(SelectPlayer, ByNumberStoresTheNumberAsItStandsAndNothingElse) {
  Select h;
  // 7 belongs to neither ninja: the number is stored without a range check, and the markers stay
  // as they were.
  h.comp<SelectPlayer>("Select").selectplayer(7);
  EXPECT_EQ(h.store().getInt("currentPlayer"), 7);
  EXPECT_TRUE(h.active("Select/Icon"));
  EXPECT_FALSE(h.active("Select/Icon2"));
  EXPECT_FALSE(h.store().hasKey("currentWeapon"));
}
