/*
 * Prepares the result screen at its start and then repeats one store write per frame. Both
 * variants run CheckLevel, set the time scale to 1 and derive `unlock` from the scene index; the
 * update only writes that number.
 */
#include "progress/ResultScreen.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "progress/Switch.h"

namespace emberstone {

void nextstage::onStart() {
  // An unset control is logged and skipped, so CheckLevel and the clock below still get their
  // turn.
  setActive(world(), buttoncontroller1, false, "nextstage.buttoncontroller1");
  setActive(world(), buttoncontroller2, false, "nextstage.buttoncontroller2");
  CheckLevel();
  world().setTimeScale(1);
  // Scene index 4 gives 5; this replaces whatever scene data put in the field.
  unlock = world().sceneIndex() + 1;
}

// Every frame on purpose: the store works on its in-memory copy, so this costs a map write.
void nextstage::onUpdate() {
  store::write(world().prefs(), store::kLevelReached, unlock);
}

void nextstagefire::onStart() {
  CheckLevel();
  world().setTimeScale(1);
  unlock = world().sceneIndex() + 1;
}

void nextstagefire::onUpdate() {
  store::write(world().prefs(), store::kLevelReached, unlock);
}

}  // namespace emberstone

using emberstone::nextstage;
using emberstone::nextstagefire;

// CheckLevel and SaveMyGame are inherited from LevelCompletion.
EMBER_COMPONENT(nextstage, t) {
  t.field("buttoncontroller1", &nextstage::buttoncontroller1)
      .field("buttoncontroller2", &nextstage::buttoncontroller2)
      .field("unlock", &nextstage::unlock)
      .field("currentLevel", &nextstage::currentLevel)
      .op("CheckLevel", &nextstage::CheckLevel)
      .op("SaveMyGame", &nextstage::SaveMyGame);
}

EMBER_COMPONENT(nextstagefire, t) {
  t.field("unlock", &nextstagefire::unlock)
      .field("currentLevel", &nextstagefire::currentLevel)
      .op("CheckLevel", &nextstagefire::CheckLevel)
      .op("SaveMyGame", &nextstagefire::SaveMyGame);
}
