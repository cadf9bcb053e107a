/*
 * Checks the Escape key every frame and asks the world to quit when it goes down.
 */
#include "menus/ExitGame.h"

#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

void ExitGame::onUpdate() {
  if (world().input().wentDown(ember::Key::Escape)) world().quit();
}

}  // namespace emberstone

using emberstone::ExitGame;

EMBER_COMPONENT(ExitGame, t) {}
