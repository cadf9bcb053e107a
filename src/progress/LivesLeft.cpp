#include "progress/LivesLeft.h"

#include "player/Damage.h"

namespace emberstone {

std::optional<int> livesOn(const ember::GameObject& obj) {
  if (const Damage* d = obj.get<Damage>()) return d->lifeScoreCount;
  return std::nullopt;
}

std::optional<int> livesOnOrBelow(const ember::GameObject& obj) {
  if (const Damage* d = obj.getInChildren<Damage>()) return d->lifeScoreCount;
  return std::nullopt;
}

}  // namespace emberstone
