// A second weapon list that brings up the chosen weapon exactly as `GetWeapon` does.
#pragma once

#include "player/GetWeapon.h"

namespace emberstone {

class GetWeapon1 : public WeaponLoadout {};

}  // namespace emberstone
