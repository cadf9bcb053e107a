// The ninja's lives left, read from the `Damage` component (its `lifeScoreCount`) through the
// type registry, so that the level-progress components need nothing of the player's code but
// the component's registered name and field.
#pragma once

#include <optional>

#include "engine/GameObject.h"

namespace emberstone {

// `lifeScoreCount` of the `Damage` on `obj`; empty when it has none.
std::optional<int> livesOn(const ember::GameObject& obj);
// The same, on `obj` or failing that on its active descendants (depth first).
std::optional<int> livesOnOrBelow(const ember::GameObject& obj);

}  // namespace emberstone
