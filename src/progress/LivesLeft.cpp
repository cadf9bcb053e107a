#include "progress/LivesLeft.h"

#include "engine/World.h"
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

std::optional<int> livesInPlay(const ember::World& world) {
  for (const ember::GameObject* o : world.sceneOrder())
    if (o->activeInHierarchy() && !o->destroyed())
      if (const Damage* d = o->get<Damage>()) return d->lifeScoreCount;
  return std::nullopt;
}

}  // namespace emberstone
