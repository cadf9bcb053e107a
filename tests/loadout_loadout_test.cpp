// The chosen ninja and weapon brought up at level start, with their two log lines.
#include <gtest/gtest.h>

#include <optional>

#include "fixtures/progress/Harness.h"
#include "player/GetWeapon.h"
#include "player/GetWeapon1.h"

using progress_test::Harness;
using namespace emberstone;

namespace {

// Loads one level fixture with a chosen character and weapon in the store, runs a single frame,
// then checks which objects are active and what was logged. The store is written before the scene
// loads, and an empty optional leaves its key out, so the defaults are covered too. The weapon
// components can be disabled between the load and the first frame, which holds back their work
// until a test enables them.
struct Loadout : Harness {
  Loadout(std::optional<int> player, std::optional<int> weapon, bool weaponsEnabled = true)
      : Harness({{"Level1", "loadout.json"}}) {
    if (player) store().setInt("currentPlayer", *player);
    if (weapon) store().setInt("currentWeapon", *weapon);
    load("Level1");
    if (!weaponsEnabled) {
      comp<GetWeapon>("GetWeapon").setEnabled(false);
      comp<GetWeapon1>("GetWeapon").setEnabled(false);
    }
    frames(1);
  }
  std::vector<bool> states(std::initializer_list<const char*> paths) {
    std::vector<bool> out;
    for (auto* p : paths) out.push_back(active(p));
    return out;
  }
};

const std::initializer_list<const char*> kFirst = {"Ninja", "Controls", "GoNinja", "NextNinja",
                                                   "Icon"};
const std::initializer_list<const char*> kSecond = {"Mei", "Controls2", "GoMei", "NextMei",
                                                    "IconMei"};
// Five entries, one for each path in the lists above. Vectors compare by size too, so a longer
// list needs a larger count here.
const std::vector<bool> kAllOn(5, true), kAllOff(5, false);

}  // namespace

TEST(Loadout, AnEmptyStoreBringsUpTheFirstNinjaAndEntryZero) {
  Loadout h(std::nullopt, std::nullopt);
  EXPECT_EQ(h.states(kFirst), kAllOn);
  EXPECT_EQ(h.states(kSecond), kAllOff);
  EXPECT_TRUE(h.active("Weapons/W0"));
  EXPECT_TRUE(h.active("Weapons1/W0"));
  EXPECT_EQ(h.w.log().lines(), (std::vector<std::string>{"player0", "weapon0", "weapon0"}));
}

TEST(Loadout, TheSecondNinja) {
  Loadout h(1, std::nullopt);
  EXPECT_EQ(h.states(kFirst), kAllOff);
  EXPECT_EQ(h.states(kSecond), kAllOn);
  EXPECT_EQ(h.w.log().lines().front(), "player1");
}

TEST(Loadout, AnUnknownCharacterHidesEveryNinjaAndLeavesTheRest) {
  Loadout h(2, 9);
  EXPECT_FALSE(h.active("Ninja"));
  EXPECT_FALSE(h.active("Mei"));
  // These are the fixture's own states, untouched by character 2. They are the reverse of what
  // character 0 produces, so the first test sees each of them change.
  EXPECT_EQ(h.states({"Controls", "Controls2", "GoNinja", "GoMei", "Icon", "IconMei"}),
            (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(h.states({"Weapons/W0", "Weapons/W1", "Weapons/W2", "Weapons/W3", "Weapons/W4"}),
            (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(h.w.log().lines(), (std::vector<std::string>{"player2", "weapon9", "weapon9"}));
}

TEST(Loadout, TheKatanaActivatesEntryFourOnlyAndTheOthersKeepTheirState) {
  Loadout h(std::nullopt, 4);
  // W1 and W3 are on with weapon 9 as well, so choosing 4 adds W4 and switches nothing off.
  EXPECT_EQ(h.states({"Weapons/W0", "Weapons/W1", "Weapons/W2", "Weapons/W3", "Weapons/W4"}),
            (std::vector<bool>{false, true, false, true, true}));
  // The second list has two entries: 4 is outside it, so nothing there is activated.
  EXPECT_FALSE(h.active("Weapons1/W0"));
  EXPECT_FALSE(h.active("Weapons1/W4"));
}

TEST(Loadout, DisabledWeaponComponentsActWhenFirstEnabled) {
  Loadout h(std::nullopt, 1, /*weaponsEnabled=*/false);
  // W1 starts active in the fixture; left on, it would make the activation check below prove
  // nothing.
  h.at("Weapons/W1").setActive(false);
  h.frames(30);
  EXPECT_FALSE(h.active("Weapons/W1"));
  EXPECT_EQ(h.w.log().lines(), std::vector<std::string>{"player0"});
  // The boss intro enables both in one frame.
  h.comp<GetWeapon>("GetWeapon").setEnabled(true);
  h.comp<GetWeapon1>("GetWeapon").setEnabled(true);
  h.frames(1);
  EXPECT_TRUE(h.active("Weapons/W1"));
  // Entry 1 of the second list is the object named W4: the stored number picks a position, not a
  // name.
  EXPECT_TRUE(h.active("Weapons1/W4"));
  EXPECT_EQ(h.w.log().lines(), (std::vector<std::string>{"player0", "weapon1", "weapon1"}));
}
