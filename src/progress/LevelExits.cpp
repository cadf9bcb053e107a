/*
 * Turns contact with an exit into a finished level. The trigger handlers filter by object name,
 * switch objects at once, and leave the delayed part to a sequence that waits in game time.
 * Portals and prisons differ in order: a portal shows its result screen first and removes the
 * ninja later, a prison shows the screen last.
 */
#include "progress/LevelExits.h"

#include "core/Cues.h"
#include "core/Names.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {
constexpr double kPlayerVanish = 0.15;  // s of game time between entering and vanishing
constexpr double kPrisonResult = 3.0;   // s of game time between arrival and the result screen
}  // namespace

void PortalExit::onTriggerEnter(ember::GameObject& other) {
  // Other objects that touch the portal must be turned away here, before the sound and the result
  // screen.
  if (!accepts(other.name())) return;
  cues::play(world(), cues::kEnterPortal);
  setActive(world(), Nextstage, true, "portal.Nextstage");
  setActive(world(), buttonpause, false, "portal.buttonpause");
  startSequence("playerdisabled", playerdisabled());
}

ember::Task PortalExit::playerdisabled() {
  co_await ember::Seconds{kPlayerVanish};
  // The ninja stays visible for the wait, so it is seen entering; the portal's sound ends together
  // with it.
  setActive(world(), player, false, "portal.player");
  cues::stop(world(), cues::kPortal);
}

bool portal::accepts(std::string_view name) const {
  return name == names::kPlayer || name == names::kPlayer2;
}

// The second accepted name is what sets the two portal kinds apart: Player2 opens only the other
// one.
bool portalfire::accepts(std::string_view name) const {
  return name == names::kPlayer || name == names::kPlayergirl;
}

void PrisonExit::onTriggerEnter(ember::GameObject& other) {
  if (other.name() != names::kPlayer) return;
  setActive(world(), key, false, "prison.key");
  startSequence("missioncompleted", missioncompleted());
}

ember::Task PrisonExit::missioncompleted() {
  co_await ember::Seconds{kPrisonResult};
  setActive(world(), Nextstage, true, "prison.Nextstage");
}

}  // namespace emberstone

using emberstone::portal;
using emberstone::portalfire;
using emberstone::prison;
using emberstone::prisonfire;

namespace {
template <class T>
void describePortal(ember::TypeBuilder<T>& t) {
  // The fields are inherited, so &T::Nextstage is a pointer to a member of the base; the cast
  // turns it into a member pointer of T, the type being described.
  t.field("Nextstage", static_cast<ember::ObjectRef T::*>(&T::Nextstage))
      .field("player", static_cast<ember::ObjectRef T::*>(&T::player))
      .field("Portalnextstage", static_cast<ember::ObjectRef T::*>(&T::Portalnextstage))
      .field("buttonpause", static_cast<ember::ObjectRef T::*>(&T::buttonpause))
      .needs("enterportal sound")
      .needs("portal sound");
}
template <class T>
void describePrison(ember::TypeBuilder<T>& t) {
  t.field("Nextstage", static_cast<ember::ObjectRef T::*>(&T::Nextstage))
      .field("buttonpause", static_cast<ember::ObjectRef T::*>(&T::buttonpause))
      .field("key", static_cast<ember::ObjectRef T::*>(&T::key));
}
}  // namespace

EMBER_COMPONENT(portal, t) {
  describePortal(t);
}
EMBER_COMPONENT(portalfire, t) {
  describePortal(t);
}
EMBER_COMPONENT(prison, t) {
  describePrison(t);
}
EMBER_COMPONENT(prisonfire, t) {
  describePrison(t);
}
