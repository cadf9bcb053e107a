/*
 * Exposes `Splash` to scene data as a named operation that passes the main menu's name to the
 * scene loader.
 */
#include "menus/Splashscreen.h"

#include "core/SceneNames.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

namespace emberstone {

void Splashscreen::Splash() {
  world().loadScene(scenes::kMain);
}

}  // namespace emberstone

using emberstone::Splashscreen;

EMBER_COMPONENT(Splashscreen, t) {
  t.op("Splash", &Splashscreen::Splash);
}
