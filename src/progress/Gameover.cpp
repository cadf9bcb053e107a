/*
 * Switches two referenced objects off once, when the component starts; the text passed with each
 * call names the field it came from, and nothing here switches them on again.
 */
#include "progress/Gameover.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "progress/Switch.h"

namespace emberstone {

void Gameover::onStart() {
  setActive(world(), buttoncontroller1, false, "Gameover.buttoncontroller1");
  setActive(world(), buttoncontroller2, false, "Gameover.buttoncontroller2");
}

}  // namespace emberstone

using emberstone::Gameover;

EMBER_COMPONENT(Gameover, t) {
  t.field("buttoncontroller1", &Gameover::buttoncontroller1)
      .field("buttoncontroller2", &Gameover::buttoncontroller2);
}
