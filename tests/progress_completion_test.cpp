// Finishing a level: recognising it by the scene's name, unlocking the next one, moving on in
// build order (or to "SelectWorld" after a boss stage), and the world-portal rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/progress/Harness.h"
#include "progress/LevelCompleted.h"
#include "progress/LevelNumber.h"
#include "progress/goal.h"

using progress_test::Harness;
using namespace emberstone;

namespace {

// Build order: every scene is the completion fixture under another name.
struct Levels : Harness {
  // The order is part of the tests: positions count from 0, so "Level7" is 2, "Level8" is 3,
  // "Level50" is 6 and "Fire12" is 8. Putting an entry in between shifts the successors and the
  // levelReached values expected below.
  Levels()
      : Harness({{"Main", "completion.json"},
                 {"SelectWorld", "completion.json"},
                 {"Level7", "completion.json"},
                 {"Level8", "completion.json"},
                 {"Level07", "completion.json"},
                 {"Level29", "completion.json"},
                 {"Level50", "completion.json"},
                 {"Level51", "completion.json"},
                 {"Fire12", "completion.json"},
                 {"Fire13", "completion.json"}}) {}
  // The objects under test do their work once they are switched on, so a test can prepare the
  // store and the clock first. The one frame lets that work run and a requested scene load take
  // effect.
  void activate(const char* path) {
    at(path).setActive(true);
    frames(1);
  }
};

}  // namespace

// The result 0 stands for "no level", which is why "Level0" cannot be told from a wrong name.
// Leading zeros, signs, spaces and another letter case are refused, so each accepted number has
// exactly one spelling and therefore one store key.
TEST(LevelNumber, OnlyAnExactPlainDecimalNameUpTo50IsALevel) {
  struct Case {
    const char* name;
    const char* prefix;
    int level;
  };
  const Case cases[] = {
      {"Level1", "Level", 1}, {"Level7", "Level", 7},  {"Level50", "Level", 50},
      {"Fire29", "Fire", 29}, {"Level51", "Level", 0}, {"Level07", "Level", 0},
      {"level7", "Level", 0}, {"LEVEL7", "Level", 0},  {"Level7 ", "Level", 0},
      {"Level", "Level", 0},  {"Level0", "Level", 0},  {"Level-1", "Level", 0},
      {"Fire7", "Level", 0},  {"Level7", "Fire", 0},   {"Main", "Level", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(recogniseLevel(c.name, c.prefix), c.level) << c.name;
}

// The two results come from different sources: the key from the number in the name, 7 + 1, and the
// scene from the build position, 2 + 1. They agree only because the list is in level order.
TEST(LevelCompletion, Level7UnlocksLevel8AndLoadsTheNextBuildIndex) {
  Levels h;
  h.load("Level7");
  h.activate("Next");
  EXPECT_EQ(h.store().getInt("Level8"), 1);
  EXPECT_EQ(h.keys(), std::vector<std::string>{"Level8"});
  EXPECT_EQ(h.loads(), std::vector<std::string>{"Level8"});
  EXPECT_EQ(h.w.sceneName(), "Level8");
  EXPECT_EQ(h.w.sceneIndex(), 3);
}

// The unlock would be for 51, above the limit, so no key is written. The move to build position 6
// + 1 does not depend on that and goes ahead.
TEST(LevelCompletion, Level50UnlocksNothingButStillMovesOn) {
  Levels h;
  h.load("Level50");
  h.activate("Next");
  EXPECT_TRUE(h.keys().empty());
  EXPECT_EQ(h.loads(), std::vector<std::string>{"Level51"});
  EXPECT_EQ(h.comp<levelcompleted>("Next").currentLevel, 0) << "a new scene has loaded";
}

TEST(LevelCompletion, ASceneThatIsNoLevelChangesNothing) {
  for (const char* scene : {"Main", "Level07", "Level51"}) {
    Levels h;
    h.load(scene);
    // All six objects are switched on together, so a single one that took the scene for a level
    // would show up as an extra key or a load.
    for (const char* path : {"ResultEarth", "ResultFire", "Next", "NextFire", "Final", "FinalFire"})
      h.at(path).setActive(true);
    h.frames(2);
    // This key comes from the result screens, which write it without asking whether the scene is a
    // level. Only the unlock and the move to another scene depend on the name.
    EXPECT_EQ(h.keys(), std::vector<std::string>{"levelReached"}) << scene;
    EXPECT_TRUE(h.loads().empty()) << scene;
    EXPECT_EQ(h.comp<levelcompleted>("Next").currentLevel, 0) << scene;
    EXPECT_EQ(h.w.sceneName(), scene);
  }
}

TEST(LevelCompletion, TheBossStageButtonLoadsSelectWorld) {
  Levels h;
  h.load("Level29");
  // The build order would lead on to "Level50" here, so the load of "SelectWorld" shows that this
  // button goes by name and not by position.
  h.activate("Final");
  EXPECT_EQ(h.store().getInt("Level30"), 1);  // 30 is still at most 50
  EXPECT_EQ(h.loads(), std::vector<std::string>{"SelectWorld"});

  Levels m;  // called directly in a menu it still loads "SelectWorld"
  m.load("Main");
  m.activate("Final");
  EXPECT_TRUE(m.loads().empty());
  // Switching the object on did nothing because "Main" is no level. The method itself has no such
  // check: it loads the scene but writes no unlock.
  m.comp<buttonFinalstage>("Final").LoadNextLevel();
  m.frames(1);
  EXPECT_EQ(m.loads(), std::vector<std::string>{"SelectWorld"});
  EXPECT_TRUE(m.keys().empty());
}

TEST(LevelCompletion, AFireLevelWritesOnlyFireKeys) {
  Levels h;
  h.load("Fire12");
  // The result screen writes its keys but loads nothing, so the scene is still "Fire12" when the
  // next object is switched on and performs the move.
  h.activate("ResultFire");
  h.activate("NextFire");
  EXPECT_EQ(h.keys(), (std::vector<std::string>{"Fire13", "levelReached"}));
  EXPECT_EQ(h.store().getInt("levelReached"), 9);  // "Fire12" is build index 8
  EXPECT_EQ(h.loads(), std::vector<std::string>{"Fire13"});

  Levels e;  // and the earth components do nothing in a fire level
  e.load("Fire12");
  e.activate("Next");
  e.activate("Final");
  EXPECT_TRUE(e.keys().empty());
  EXPECT_TRUE(e.loads().empty());
}

TEST(ResultScreen, EarthHidesTheControlsRunsTheClockAndKeepsWritingLevelReached) {
  Levels h;
  h.load("Level7");
  // Stopped on purpose, so that the value 1 read afterwards can only have come from the result
  // screen, which must also work while time stands still.
  h.w.setTimeScale(0);
  h.activate("ResultEarth");
  EXPECT_FALSE(h.active("Controls1"));
  EXPECT_FALSE(h.active("Controls2"));
  EXPECT_EQ(h.w.timeScale(), 1.0f);
  EXPECT_EQ(h.store().getInt("Level8"), 1);
  EXPECT_EQ(h.store().getInt("levelReached"), 3);  // build index 2 + 1
  EXPECT_TRUE(h.loads().empty());                  // the result screen itself never loads

  // Spoils the value to show that the screen writes it again in the next frame. While it is up,
  // nobody else can keep a different number under this key.
  h.store().setInt("levelReached", 0);
  h.frames(1);
  EXPECT_EQ(h.store().getInt("levelReached"), 3);

  // Its work is done once: shown again, it unlocks nothing more.
  h.store().deleteAll();
  // Hiding and showing the object must not start its one-time work again: "Level8" stays deleted,
  // while the repeated write of levelReached resumes.
  h.at("ResultEarth").setActive(false);
  h.activate("ResultEarth");
  EXPECT_EQ(h.keys(), std::vector<std::string>{"levelReached"});
}

// The two result screens differ here: the earth one switches both control objects off and this one
// leaves them on. Merging their code would have to keep that difference.
TEST(ResultScreen, FireSetsTheClockButLeavesTheControls) {
  Levels h;
  h.load("Fire12");
  h.w.setTimeScale(0);
  h.activate("ResultFire");
  EXPECT_TRUE(h.active("Controls1"));
  EXPECT_TRUE(h.active("Controls2"));
  EXPECT_EQ(h.w.timeScale(), 1.0f);
  EXPECT_EQ(h.store().getInt("Fire13"), 1);
}

TEST(BossStageUnlock, EachWritesItsOwnBossFlagOnly) {
  Levels h;
  h.load("Main");
  h.activate("BossUnlock");
  // The scene is "Main", so the flag does not depend on being in a level.
  EXPECT_EQ(h.keys(), std::vector<std::string>{"Level29"});
  EXPECT_EQ(h.store().getInt("Level29"), 1);
  h.activate("BossUnlockFire");
  EXPECT_EQ(h.store().getInt("Fire29"), 1);
  EXPECT_EQ(h.keys().size(), 2u);
}

// Switching the goal on starts the clock but stores nothing; that waits for a contact. From
// "Level8" at position 3 the stored value is 3 + 1 = 4.
TEST(Goal, WritesLevelReachedOnlyForAPlayerTaggedContact) {
  Levels h;
  h.load("Level8");
  h.w.setTimeScale(0);
  h.activate("Goal");
  EXPECT_EQ(h.w.timeScale(), 1.0f);
  auto& g = h.comp<goal>("Goal");
  g.onTriggerEnter3D(h.at("Controls1"));
  EXPECT_FALSE(h.store().hasKey("levelReached"));
  g.onTriggerEnter3D(h.at("Ninja"));
  EXPECT_EQ(h.store().getInt("levelReached"), 4);
}

TEST(PortalUnlock, OnlyAnUnlockOpensTheWay) {
  // A stored 0 is what the level lists write for a locked button: it opens nothing.
  struct Case {
    std::vector<std::pair<const char*, int>> store;
    bool open, soon;
  };
  // Only the exact value 1 counts. "Level29" at 1 opens the way, as does a fire level at 1, and
  // "Fire29" at 1 also shows the two further objects. A key that merely exists, with 0 or 2,
  // changes nothing.
  const Case cases[] = {
      {{}, false, false},
      {{{"Level29", 1}}, true, false},
      {{{"Level29", 0}}, false, false},  // one look at the earth list with a locked "29"
      {{{"Level29", 2}}, false, false},
      {{{"Level28", 1}, {"Fire1", 0}}, false, false},
      {{{"Fire7", 1}}, true, false},  // already in the fire world: it stays open
      {{{"Fire29", 1}}, true, true},
      {{{"Level29", 1}, {"Fire29", 0}}, true, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own world and store, since a key left by the case before could open the
    // way by itself. The keys are set before the portals are switched on, because that is when
    // they are read.
    Harness h({{"SelectWorld", "portals.json"}});
    std::string which;
    // Collects the stored pairs as text, so that a failing case can be recognised in the message.
    for (const auto& kv : c.store) {
      h.store().setInt(kv.first, kv.second);
      which += std::string(kv.first) + "=" + std::to_string(kv.second) + " ";
    }
    h.load("SelectWorld");
    h.at("Portals").setActive(true);
    h.frames(1);
    EXPECT_EQ(h.active("Portals/Open"), c.open) << which;
    EXPECT_EQ(h.active("Portals/Blank"), !c.open) << which;
    EXPECT_EQ(h.active("Portals/Soon1"), c.soon) << which;
    EXPECT_EQ(h.active("Portals/Soon2"), c.soon) << which;
  }
}
