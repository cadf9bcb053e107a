// The first earth levels played through by the bot, in process, with fixed seeds: each must be
// finished (result screen, star record stored, next level unlocked) with at least one life left.
#include <gtest/gtest.h>

#include <string>

#include "engine/Prefs.h"
#include "engine/World.h"

// The bot lives with main() in the app folder, which the test binary does not link.
#include "app/Bot.cpp"  // NOLINT(bugprone-suspicious-include)

namespace {

using emberstone::app::Bot;
using emberstone::app::BotResult;

struct Played {
  BotResult result;
  int record = -1;  // "LevelN_lifeScoreCount" after the run
  int unlocked = -1;
  std::string error;
};

Played play(const std::string& scene, uint64_t seed) {
  Played out;
  ember::World w({EMBER_CONTENT_DIR, "", seed});
  if (!w.loadContent(out.error) || !w.loadSceneNow(scene, out.error)) return out;
  Bot bot(w);
  while (bot.beforeFrame()) w.frame();
  out.result = bot.result();
  const int n = std::stoi(scene.substr(5));
  out.record = w.prefs().getInt(scene + "_lifeScoreCount", -1);
  out.unlocked = w.prefs().getInt("Level" + std::to_string(n + 1), 0);
  return out;
}

class BotPlaysLevel : public ::testing::TestWithParam<std::tuple<const char*, uint64_t>> {};

TEST_P(BotPlaysLevel, FinishesWithALifeLeft) {
  const auto [scene, seed] = GetParam();
  const Played p = play(scene, seed);
  ASSERT_TRUE(p.error.empty()) << p.error;
  RecordProperty("lives", p.result.lives);
  RecordProperty("frames", static_cast<int>(p.result.frames));
  std::printf("[bot] %s seed %llu: %s, lives %d, %ld frames\n", scene,
              static_cast<unsigned long long>(seed),
              p.result.finished ? "finished" : "NOT finished", p.result.lives, p.result.frames);
  EXPECT_EQ(p.result.scene, scene);
  EXPECT_TRUE(p.result.finished);
  EXPECT_GE(p.result.lives, 1);
  // The exit stored the lives as the level's record, and the result screen unlocked the next.
  EXPECT_EQ(p.record, p.result.lives);
  EXPECT_EQ(p.unlocked, 1);
}

INSTANTIATE_TEST_SUITE_P(EarthLevels, BotPlaysLevel,
                         ::testing::Combine(::testing::Values("Level1", "Level2", "Level3"),
                                            ::testing::Values(1u, 2u, 3u, 4u, 5u)));

}  // namespace
