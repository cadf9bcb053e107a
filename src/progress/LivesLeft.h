// The ninja's lives left, from the component that counts them (`Damage`'s `lifeScoreCount`).
#pragma once

#include <optional>

#include "engine/scene/GameObject.h"

namespace ember {
class World;
}

namespace emberstone {

// The lives counted on `obj`; empty when it has no lives counter.
std::optional<int> livesOn(const ember::GameObject& obj);
// The same, on `obj` or failing that on its active descendants (depth first).
std::optional<int> livesOnOrBelow(const ember::GameObject& obj);
// The lives of the ninja in play: the first active object in scene order with a lives
// counter.
std::optional<int> livesInPlay(const ember::World& world);

}  // namespace emberstone
