// The result screen's part of finishing a level: unlock the next level, run the clock again,
// and keep writing "levelReached" (build index + 1) every frame while the screen is shown.
// `nextstage` (earth) also hides the on-screen movement controls; `nextstagefire` does not.
#pragma once

#include "engine/scene/Ref.h"
#include "progress/Completion.h"

namespace emberstone {

class nextstage : public LevelCompletion {
 public:
  ember::ObjectRef buttoncontroller1;
  ember::ObjectRef buttoncontroller2;
  int unlock = 0;  // the active scene's build index + 1, set before the first frame
  int currentLevel = 0;

  void onStart() override;
  void onUpdate() override;

 protected:
  std::string_view prefix() const override { return store::kEarth; }
  int& current() override { return currentLevel; }
};

class nextstagefire : public LevelCompletion {
 public:
  int unlock = 0;
  int currentLevel = 0;

  void onStart() override;
  void onUpdate() override;

 protected:
  std::string_view prefix() const override { return store::kFire; }
  int& current() override { return currentLevel; }
};

}  // namespace emberstone
