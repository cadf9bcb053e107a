/*
 * Offers scene data one operation that switches to the main menu scene, with no wait of its own.
 */
#include "menus/Splashscreen.h"

#include "core/SceneNames.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

void Splashscreen::Splash() {
  world().loadScene(scenes::kMain);
}

}  // namespace emberstone

using emberstone::Splashscreen;

EMBER_COMPONENT(Splashscreen, t) {
  t.op("Splash", &Splashscreen::Splash);
}
