// The choice of character and weapon for the levels: opens and closes the two selection panels
// and stores the choice ("currentPlayer" 0 first ninja / 1 second; "currentWeapon" 1 kunai ..
// 4 katana). It does not check ownership: only the entries PlayerBuy shows can be chosen.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class SelectPlayer : public ember::Component {
 public:
  ember::ObjectRef Ninjaselectpanel, WeaponSelectPanel;
  ember::ObjectRef icon, icon2;  // markers of the chosen character (first, second ninja)
  ember::ObjectRef iconweapon, iconweapon2, iconweapon3, iconweapon4;  // kunai .. katana

  void Ninjaselect();
  void backpanelninja();
  void selectplayer1();
  void selectplayer2();
  void selectplayer(int id);  // stores `id` as it stands, nothing else
  void WeaponSelect();
  void backpanelweapon();
  void selectweapon1();
  void selectweapon2();
  void selectweapon3();
  void selectweapon4();

 private:
  void chooseWeapon(int n);
};

}  // namespace emberstone
