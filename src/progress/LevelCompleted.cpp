/*
 * Takes the player from a won level to the next scene. Starting the component runs CheckLevel,
 * which on a recognised level calls the virtual SaveMyGame; the version here unlocks first and
 * then calls the subclass's LoadNextLevel. The subclasses differ only in key prefix, number field
 * and destination.
 */
#include "progress/LevelCompleted.h"

#include "core/SceneNames.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

// The flag is written before the scene change is requested. On level 50 the base call writes
// nothing, since 51 is over the limit, but the load still follows.
void LoadingCompletion::SaveMyGame() {
  LevelCompletion::SaveMyGame();
  LoadNextLevel();
}

// The build order puts every ordinary level's successor right after it; an index past the
// last scene is logged by the engine and nothing loads.
void levelcompleted::LoadNextLevel() {
  world().loadScene(world().sceneIndex() + 1);
}
void Firecompleted::LoadNextLevel() {
  world().loadScene(world().sceneIndex() + 1);
}
// Goes by scene name instead of build index. Winning stage 29 has by now written the flag for 30,
// which the level list reads as the sign of a beaten boss.
void buttonFinalstage::LoadNextLevel() {
  world().loadScene(scenes::kSelectWorld);
}
void buttonFinalfirestage::LoadNextLevel() {
  world().loadScene(scenes::kSelectWorld);
}

}  // namespace emberstone

using emberstone::buttonFinalfirestage;
using emberstone::buttonFinalstage;
using emberstone::Firecompleted;
using emberstone::levelcompleted;

EMBER_COMPONENT(levelcompleted, t) {
  t.field("currentLevel", &levelcompleted::currentLevel)
      .op("CheckLevel", &levelcompleted::CheckLevel)
      .op("SaveMyGame", &levelcompleted::SaveMyGame)
      .op("LoadNextLevel", &levelcompleted::LoadNextLevel);
}

EMBER_COMPONENT(Firecompleted, t) {
  t.field("currentLevelFire", &Firecompleted::currentLevelFire)
      .op("CheckLevel", &Firecompleted::CheckLevel)
      .op("SaveMyGame", &Firecompleted::SaveMyGame)
      .op("LoadNextLevel", &Firecompleted::LoadNextLevel);
}

EMBER_COMPONENT(buttonFinalstage, t) {
  t.field("currentLevel", &buttonFinalstage::currentLevel)
      .op("CheckLevel", &buttonFinalstage::CheckLevel)
      .op("SaveMyGame", &buttonFinalstage::SaveMyGame)
      .op("LoadNextLevel", &buttonFinalstage::LoadNextLevel);
}

EMBER_COMPONENT(buttonFinalfirestage, t) {
  t.field("currentLevel", &buttonFinalfirestage::currentLevel)
      .op("CheckLevel", &buttonFinalfirestage::CheckLevel)
      .op("SaveMyGame", &buttonFinalfirestage::SaveMyGame)
      .op("LoadNextLevel", &buttonFinalfirestage::LoadNextLevel);
}
