// The real scene catalogue: the build order the level flow relies on, and every scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LevelCount.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/scene/Engine.h"
#include "support/WorldHarness.h"

TEST(SceneCatalogue, BuildOrderPutsEveryLevelsSuccessorRightAfterIt) {
  testing_support::WorldHarness game(testing_support::WorldHarness::game, 1);
  ember::Engine& w = game.w;
  std::string err;
  std::vector<std::string> expected = {"Splash",           "Main",           "SelectWorld", "Shop",
                                       "SelectLevelEarth", "SelectLevelFire"};
  // The generators' level count is the game's: each world's ordinary levels, then its boss.
  for (int n = 1; n <= emberstone::kBossStage; ++n) expected.push_back("Level" + std::to_string(n));
  for (int n = 1; n <= emberstone::kBossStage; ++n) expected.push_back("Fire" + std::to_string(n));
  std::vector<std::string> names;
  for (auto& e : w.scenes().entries()) names.push_back(e.name);
  ASSERT_GE(names.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
  // What a finished ordinary level loads: build index + 1.
  for (const char* world : {"Level", "Fire"})
    for (int n = 1; n <= emberstone::kLevelCount; ++n) {
      const int i = w.scenes().indexOf(world + std::to_string(n));
      ASSERT_GE(i, 0);
      EXPECT_EQ(w.scenes().at(i + 1)->name, world + std::to_string(n + 1));
    }
  EXPECT_EQ(w.scenes().indexOf("Level1"), 6);
  EXPECT_EQ(w.scenes().indexOf("Level" + std::to_string(emberstone::kBossStage + 1)), -1);
  EXPECT_EQ(w.scenes().indexOf("Fire" + std::to_string(emberstone::kBossStage + 1)), -1);
  // A plain start opens the splash screen.
  EXPECT_EQ(w.scenes().startScene(), "Splash");
}

TEST(SceneCatalogue, EverySceneInTheCatalogueLoads) {
  testing_support::WorldHarness game(testing_support::WorldHarness::game, 1);
  ember::Engine& w = game.w;
  std::string err;
  for (auto& e : w.scenes().entries()) {
    EXPECT_TRUE(w.loadSceneNow(e.name, err)) << e.name << ": " << err;
    w.frame();
  }
}
