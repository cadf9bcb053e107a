/*
 * Holds the level back behind its start screen: the start plays the cue and launches a sequence,
 * which waits once and then switches everything over in one go.
 */
#include "progress/getready.h"

#include "core/Cues.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {
// Counted from onStart, where the cue is played too, so a longer cue would still be sounding when
// play begins.
constexpr double kReadyTime = 3.5;  // s of game time the start screen stays up
}

void getready::onStart() {
  cues::play(world(), cues::kReady);
  startSequence("GetReady", GetReady());
}

ember::Task getready::GetReady() {
  co_await ember::Seconds{kReadyTime};
  ember::World& w = world();
  // Gameplay is switched on before the start screen goes off. Each step stands alone: an unset
  // reference is logged under the name given here and the next step still runs.
  setActive(w, Gameplaymanager, true, "getready.Gameplaymanager");
  // No wait may be added after this step without care: if this object carries the component, its
  // deactivation could end a sequence that is still waiting.
  setActive(w, Getready, false, "getready.Getready");
  setActive(w, copyblock, true, "getready.copyblock");
  setActive(w, copykunai, true, "getready.copykunai");
  setActive(w, copyshuriken, true, "getready.copyshuriken");
  setActive(w, copyarrow, true, "getready.copyarrow");
  setActive(w, block, true, "getready.block");
  setActive(w, kunai, true, "getready.kunai");
  setActive(w, shuriken, true, "getready.shuriken");
  setActive(w, arrow, true, "getready.arrow");
}

}  // namespace emberstone

using emberstone::getready;

EMBER_COMPONENT(getready, t) {
  t.field("Gameplaymanager", &getready::Gameplaymanager)
      .field("Getready", &getready::Getready)
      .field("copyblock", &getready::copyblock)
      .field("copykunai", &getready::copykunai)
      .field("copyshuriken", &getready::copyshuriken)
      .field("copyarrow", &getready::copyarrow)
      .field("block", &getready::block)
      .field("kunai", &getready::kunai)
      .field("shuriken", &getready::shuriken)
      .field("arrow", &getready::arrow)
      .needs("ready sound");
}
