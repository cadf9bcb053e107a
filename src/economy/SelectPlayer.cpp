/*
 * Handles the presses on the selection boards. A full choice writes the store key first, then sets
 * the markers so that just the chosen one is on, and last closes its panel. The store is the only
 * link to the rest: LoadoutMarks reads the same two keys at its own updates, and no choice is kept
 * in a field here.
 */
#include "economy/SelectPlayer.h"

#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

void SelectPlayer::Ninjaselect() {
  setActive(world(), Ninjaselectpanel, true, "SelectPlayer.Ninjaselectpanel");
}
void SelectPlayer::backpanelninja() {
  setActive(world(), Ninjaselectpanel, false, "SelectPlayer.Ninjaselectpanel");
}

// Players are stored from 0, so the first is 0 here, while the first weapon is 1.
void SelectPlayer::selectplayer1() {
  store::write(world().prefs(), store::kCurrentPlayer, 0);
  setActive(world(), icon, true, "SelectPlayer.icon");
  setActive(world(), icon2, false, "SelectPlayer.icon2");
  backpanelninja();
}

void SelectPlayer::selectplayer2() {
  store::write(world().prefs(), store::kCurrentPlayer, 1);
  setActive(world(), icon, false, "SelectPlayer.icon");
  setActive(world(), icon2, true, "SelectPlayer.icon2");
  backpanelninja();
}

// Leaves markers and panel alone, and does not check the range. An id outside LoadoutMarks' lists
// leaves all its ninja pictures off.
void SelectPlayer::selectplayer(int id) {
  store::write(world().prefs(), store::kCurrentPlayer, id);
}

void SelectPlayer::WeaponSelect() {
  setActive(world(), WeaponSelectPanel, true, "SelectPlayer.WeaponSelectPanel");
}
void SelectPlayer::backpanelweapon() {
  setActive(world(), WeaponSelectPanel, false, "SelectPlayer.WeaponSelectPanel");
}

// Shared by the four weapon operations, which pass 1 to 4. The number is stored unchecked, and 0
// must not be passed, since readers such as LoadoutMarks take it as no choice yet.
void SelectPlayer::chooseWeapon(int n) {
  store::write(world().prefs(), store::kCurrentWeapon, n);
  const ember::ObjectRef* markers[] = {&iconweapon, &iconweapon2, &iconweapon3, &iconweapon4};
  // i counts from 1 to match the stored number, hence markers[i - 1]: for n = 3 only iconweapon3
  // goes on. The first marker's name has no digit, so its log name is chosen apart.
  for (int i = 1; i <= 4; ++i)
    setActive(world(), *markers[i - 1], i == n,
              i == 1 ? "SelectPlayer.iconweapon" : "SelectPlayer.iconweapon" + std::to_string(i));
  backpanelweapon();
}

void SelectPlayer::selectweapon1() {
  chooseWeapon(1);
}
void SelectPlayer::selectweapon2() {
  chooseWeapon(2);
}
void SelectPlayer::selectweapon3() {
  chooseWeapon(3);
}
void SelectPlayer::selectweapon4() {
  chooseWeapon(4);
}

}  // namespace emberstone

using emberstone::SelectPlayer;

// chooseWeapon is not bound, so scene data reaches it only through the four fixed operations.
EMBER_COMPONENT(SelectPlayer, t) {
  t.field("Ninjaselectpanel", &SelectPlayer::Ninjaselectpanel)
      .field("WeaponSelectPanel", &SelectPlayer::WeaponSelectPanel)
      .field("icon", &SelectPlayer::icon)
      .field("icon2", &SelectPlayer::icon2)
      .field("iconweapon", &SelectPlayer::iconweapon)
      .field("iconweapon2", &SelectPlayer::iconweapon2)
      .field("iconweapon3", &SelectPlayer::iconweapon3)
      .field("iconweapon4", &SelectPlayer::iconweapon4)
      .op("Ninjaselect", &SelectPlayer::Ninjaselect)
      .op("backpanelninja", &SelectPlayer::backpanelninja)
      .op("selectplayer1", &SelectPlayer::selectplayer1)
      .op("selectplayer2", &SelectPlayer::selectplayer2)
      .op("selectplayer", &SelectPlayer::selectplayer)
      .op("WeaponSelect", &SelectPlayer::WeaponSelect)
      .op("backpanelweapon", &SelectPlayer::backpanelweapon)
      .op("selectweapon1", &SelectPlayer::selectweapon1)
      .op("selectweapon2", &SelectPlayer::selectweapon2)
      .op("selectweapon3", &SelectPlayer::selectweapon3)
      .op("selectweapon4", &SelectPlayer::selectweapon4);
}
