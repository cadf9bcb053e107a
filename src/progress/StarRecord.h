// The best result of one ordinary level: the most lives the ninja had left on reaching the
// level's exit, which is the level's star count on the level-select screens. It sits on the
// ninja's object beside `Damage`.
//
// One component per level and world: `StarL1`..`StarL28` (earth) and `Fire1`..`Fire28` (fire),
// one for each of the kLevelCount ordinary levels. They differ only in the key, the name of the
// record field (`highscoreN`) and the exit's name: "Keystore" for the last ordinary level,
// "Portalnextstage" for the others. The boss stages keep no record: the level lists tell a
// beaten boss by the unlock flag its final button writes (LevelSelect.h).
#pragma once

#include <string>
#include <string_view>

#include "core/LevelCount.h"
#include "core/Names.h"
#include "engine/scene/Component.h"
#include "progress/StoreKeys.h"

namespace emberstone {

class StarRecordBase : public ember::Component {
 public:
  int highscore = 0;  // registered as "highscoreN": the best result known to this level
  int lifescore = 0;  // lives left, copied from `Damage` every frame

  void onStart() override;   // loads the record
  void onUpdate() override;  // copies the lives
  void onTriggerEnter(ember::GameObject& other) override;
  // Stores the lives copied in the last frame if they beat the record, and saves at once.
  void calculate();
  void DeleteAll();

  virtual std::string_view worldPrefix() const = 0;
  virtual int levelNumber() const = 0;
  std::string_view exitName() const {
    return levelNumber() == kLevelCount ? names::kKeystore : names::kPortalNextStage;
  }

 private:
  bool livesCopied_ = false;  // the last frame found a `Damage` to copy from
};

enum class StarWorld { Earth, Fire };

template <StarWorld W, int N>
class StarRecord final : public StarRecordBase {
  static_assert(N >= 1 && N <= kLevelCount, "only the ordinary levels keep a record");

 public:
  std::string_view worldPrefix() const override {
    return W == StarWorld::Earth ? store::kEarth : store::kFire;
  }
  int levelNumber() const override { return N; }
};

}  // namespace emberstone
