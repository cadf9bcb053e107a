// What the level-completion components share: recognising the level from the active scene's
// name (`CheckLevel`) and unlocking the next level (`SaveMyGame`). Each component does its work
// before its first frame, that is the first time its object is active; a level advances by
// activating objects (exit -> result screen -> next-level button's object).
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "progress/LevelNumber.h"
#include "progress/StoreKeys.h"

namespace emberstone {

class LevelCompletion : public ember::Component {
 public:
  // Fixed: not scene data.
  static constexpr int LevelAmount = kLevelAmount;

  // Recognises the level ("Level7" is 7 for the earth prefix) and on success calls SaveMyGame.
  // Any other scene name leaves the current level at 0 and calls nothing.
  void CheckLevel();
  // Unlocks current level + 1 (up to 50); the loading components then load the next scene.
  virtual void SaveMyGame();

 protected:
  virtual std::string_view prefix() const = 0;
  virtual int& current() = 0;
};

}  // namespace emberstone
