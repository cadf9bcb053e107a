/*
 * Checks once per frame whether Escape has just gone down and then tells the world to quit.
 */
#include "menus/ExitGame.h"

#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

namespace emberstone {

void ExitGame::onUpdate() {
  if (world().input().wentDown(ember::Key::Escape)) world().quit();
}

}  // namespace emberstone

using emberstone::ExitGame;

EMBER_COMPONENT(ExitGame, t) {}
