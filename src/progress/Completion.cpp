/*
 * Stores the recognised number in the subclass's own field before the virtual SaveMyGame runs,
 * because the unlock reads it back from there.
 */
#include "progress/Completion.h"

#include "engine/scene/World.h"

namespace emberstone {

void LevelCompletion::CheckLevel() {
  if (int n = recogniseLevel(world().sceneName(), prefix(), LevelAmount)) {
    current() = n;
    SaveMyGame();
  }
}

void LevelCompletion::SaveMyGame() {
  unlockNextLevel(world(), prefix(), current(), LevelAmount);
}

}  // namespace emberstone
