// The object behind the result screen's next-level button: unlock the next level and move on.
// `levelcompleted` / `Firecompleted` load the scene after this one in the build order (the
// next level of the same world); `buttonFinalstage` / `buttonFinalfirestage` end a boss stage
// and load "SelectWorld". In a scene that is no level, activation does nothing at all.
#pragma once

#include "progress/Completion.h"

namespace emberstone {

class LoadingCompletion : public LevelCompletion {
 public:
  void onStart() override { CheckLevel(); }
  void SaveMyGame() override;  // unlock, then LoadNextLevel whether or not anything was unlocked
  virtual void LoadNextLevel() = 0;
};

class levelcompleted : public LoadingCompletion {
 public:
  int currentLevel = 0;
  void LoadNextLevel() override;  // build index + 1

 protected:
  std::string_view prefix() const override { return store::kEarth; }
  int& current() override { return currentLevel; }
};

class Firecompleted : public LoadingCompletion {
 public:
  static constexpr int LevelFireAmount = kLevelAmount;
  int currentLevelFire = 0;
  void LoadNextLevel() override;  // build index + 1

 protected:
  std::string_view prefix() const override { return store::kFire; }
  int& current() override { return currentLevelFire; }
};

class buttonFinalstage : public LoadingCompletion {
 public:
  int currentLevel = 0;
  void LoadNextLevel() override;  // "SelectWorld"

 protected:
  std::string_view prefix() const override { return store::kEarth; }
  int& current() override { return currentLevel; }
};

class buttonFinalfirestage : public LoadingCompletion {
 public:
  int currentLevel = 0;
  void LoadNextLevel() override;  // "SelectWorld"

 protected:
  std::string_view prefix() const override { return store::kFire; }
  int& current() override { return currentLevel; }
};

}  // namespace emberstone
