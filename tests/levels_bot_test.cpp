// Every level of both worlds and both boss stages played through by the bot, in process, with
// fixed seeds: each must be finished with at least one life left, and an ordinary level must
// store its record and unlock the next level. Sanitizer builds (ten times slower) play a sample:
// one level from each third of each world and the boss stages, with one seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/World.h"

// The bot lives with main() in the app folder, which the test binary does not link.
#include "app/Bot.cpp"  // NOLINT(bugprone-suspicious-include)

#if defined(__SANITIZE_ADDRESS__)
#define EMBER_BOT_SAMPLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EMBER_BOT_SAMPLE 1
#endif
#endif

namespace {

using emberstone::app::Bot;
using emberstone::app::BotResult;

struct Played {
  BotResult result;
  int record = -1;    // PREFIX + N + "_lifeScoreCount" after the run
  int unlocked = -1;  // PREFIX + (N + 1) after the run
  std::vector<std::string> log;
  std::string error;
};

struct Case {
  std::string scene;
  uint64_t seed;
};

Played play(const Case& c, int player = 0) {
  Played out;
  ember::World w({EMBER_CONTENT_DIR, "", c.seed});
  if (!w.loadContent(out.error)) return out;
  if (player) w.prefs().setInt("currentPlayer", player);
  if (!w.loadSceneNow(c.scene, out.error)) return out;
  Bot bot(w);
  while (bot.beforeFrame()) w.frame();
  out.result = bot.result();
  const size_t digits = c.scene.find_first_of("0123456789");
  const std::string prefix = c.scene.substr(0, digits);
  const int n = std::stoi(c.scene.substr(digits));
  out.record = w.prefs().getInt(c.scene + "_lifeScoreCount", -1);
  out.unlocked = w.prefs().getInt(prefix + std::to_string(n + 1), 0);
  out.log = w.log().lines();
  return out;
}

std::vector<Case> cases() {
  std::vector<Case> out;
#ifdef EMBER_BOT_SAMPLE
  for (const char* s :
       {"Level5", "Level15", "Level25", "Fire5", "Fire15", "Fire25", "Level29", "Fire29"})
    out.push_back({s, 1});
#else
  for (const char* prefix : {"Level", "Fire"})
    for (int n = 1; n <= 29; ++n)
      for (uint64_t seed = 1; seed <= 5; ++seed) out.push_back({prefix + std::to_string(n), seed});
#endif
  return out;
}

class BotPlays : public ::testing::TestWithParam<Case> {};

TEST_P(BotPlays, FinishesWithALifeLeft) {
  const Case& c = GetParam();
  const Played p = play(c);
  ASSERT_TRUE(p.error.empty()) << p.error;
  RecordProperty("lives", p.result.lives);
  RecordProperty("frames", static_cast<int>(p.result.frames));
  EXPECT_EQ(p.result.scene, c.scene);
  EXPECT_TRUE(p.result.finished) << p.result.frames << " frames, " << p.result.lives << " lives";
  EXPECT_GE(p.result.lives, 1);
  const bool boss = c.scene.size() > 2 && c.scene.substr(c.scene.size() - 2) == "29";
  if (!boss) {
    // The exit stored the lives as the level's record, and the result screen unlocked the next.
    EXPECT_EQ(p.record, p.result.lives);
    EXPECT_EQ(p.unlocked, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, BotPlays, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.scene + "_seed" + std::to_string(info.param.seed);
                         });

// The second ninja plays too: in the fire world her portal sensor opens the fire exit, and her
// thrown weapons find her by name (no run-time miss names a ninja).
TEST(BotPlaysSecondNinja, FinishesEarthAndFireLevels) {
  for (const char* scene : {"Level8", "Fire8"}) {
    const Played p = play({scene, 2}, 1);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.result.finished) << scene;
    EXPECT_GE(p.result.lives, 1) << scene;
    EXPECT_EQ(p.record, p.result.lives) << scene;
    ASSERT_FALSE(p.log.empty());
    EXPECT_EQ(p.log.front(), "player1");
    for (const std::string& line : p.log)
      EXPECT_EQ(line.find("\"Player"), std::string::npos) << scene << ": " << line;
  }
}

}  // namespace
