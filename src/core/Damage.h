// The weapon damage table: a damageable hazard or boss loses health by the tag of the thrown
// weapon that strikes it, the first match of "shoot", "shoot2", "shoot3", "shoot4" in that order.
#pragma once

#include <optional>
#include <string_view>

#include "core/Tags.h"

namespace emberstone {

// Health lost for a weapon tag; empty for any other tag.
inline std::optional<int> weaponDamage(std::string_view tag) {
  if (tag == tags::kShoot) return 1;
  if (tag == tags::kShoot2) return 3;
  if (tag == tags::kShoot3) return 5;
  if (tag == tags::kShoot4) return 7;
  return std::nullopt;
}

}  // namespace emberstone
