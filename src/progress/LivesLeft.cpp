/*
 * Looks for a lives counter on one object, in its subtree or across the scene, and returns an
 * empty optional when there is none, so a caller can tell that from zero lives.
 */
#include "progress/LivesLeft.h"

#include "core/Lives.h"
#include "engine/scene/World.h"

namespace emberstone {

std::optional<int> livesOn(const ember::GameObject& obj) {
  if (const LivesCounter* l = obj.get<LivesCounter>()) return l->livesLeft();
  return std::nullopt;
}

std::optional<int> livesOnOrBelow(const ember::GameObject& obj) {
  if (const LivesCounter* l = obj.getInChildren<LivesCounter>()) return l->livesLeft();
  return std::nullopt;
}

std::optional<int> livesInPlay(const ember::World& world) {
  // Inactive and destroyed objects are passed over even if they carry a counter.
  for (const ember::GameObject* o : world.sceneOrder())
    if (o->activeInHierarchy() && !o->destroyed())
      if (const LivesCounter* l = o->get<LivesCounter>()) return l->livesLeft();
  return std::nullopt;
}

}  // namespace emberstone
