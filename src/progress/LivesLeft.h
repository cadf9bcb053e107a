// The ninja's lives left: `lifeScoreCount` of its `Damage` component.
#pragma once

#include <optional>

#include "engine/GameObject.h"

namespace ember {
class World;
}

namespace emberstone {

// `lifeScoreCount` of the `Damage` on `obj`; empty when it has none.
std::optional<int> livesOn(const ember::GameObject& obj);
// The same, on `obj` or failing that on its active descendants (depth first).
std::optional<int> livesOnOrBelow(const ember::GameObject& obj);
// The lives of the ninja in play: the first active object in scene order with a `Damage`.
std::optional<int> livesInPlay(const ember::World& world);

}  // namespace emberstone
