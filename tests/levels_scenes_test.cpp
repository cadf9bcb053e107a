// The ordinary levels of both worlds as scene data: a level from each third of each world loads
// and plays without a single run-time miss; across each world the levels get longer without two
// neighbours alike (that they get harder is measured by playing them: levels_bot_test.cpp); the
// earth world brings its hazards in one at a time, each alone in its first level; losing all
// lives shows the game-over screen whose retry reloads the level.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "player/Damage.h"
#include "support/WorldHarness.h"

namespace {

using nlohmann::json;

json readJson(const std::string& file) {
  std::ifstream in(file);
  return json::parse(in);
}

class LevelPlays : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelPlays, WithoutMisses) {
  const std::string scene = GetParam();
  testing_support::WorldHarness game(testing_support::WorldHarness::game, 7);
  ember::Engine& w = game.w;
  std::string err;
  ASSERT_TRUE(w.loadSceneNow(scene, err)) << scene << ": " << err;
  for (int f = 0; f < 900; ++f) w.frame();  // start screen and 11 s of play
  // The only log lines are the loadout's and the ad placement's: every object a component
  // looks up is there.
  EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"player0", "weapon0", "weapon0",
                                                       "HandleRewardedAdLoaded event received"}));
  EXPECT_NE(w.find("Gameplay"), nullptr);
  EXPECT_EQ(w.find("Canvas/GetReady"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachThird, LevelPlays,
                         ::testing::Values("Level1", "Level14", "Level28", "Fire1", "Fire14",
                                           "Fire28"),
                         [](const auto& info) { return info.param; });

// What one level asks of the player, read from its scene data and its spawners' rhythms.
struct Demand {
  double seconds = 0;  // the countdown's length
  std::set<std::string> kinds;
  std::string rhythm;  // the rhythms' event times, to tell neighbours apart
};

Demand demandOf(const std::string& file) {
  const std::string content = EMBER_CONTENT_DIR;
  const json level = readJson(content + "/scenes/" + file);
  Demand d;
  std::function<void(const json&)> visit = [&](const json& o) {
    const std::string name = o.value("name", "");
    if (o.contains("animator") && name.rfind("Copy", 0) == 0 && name != "CopyCoin") {
      d.kinds.insert(name.substr(4));
      const json anim = readJson(content + "/anim/" + o["animator"].get<std::string>() + ".json");
      for (auto& st : anim["states"]) {
        d.rhythm += name + st.dump();
      }
    }
    for (auto& c : o.value("components", json::array()))
      if (c["type"] == "UIearthgameplay")
        d.seconds = c["fields"]["countdownTimer"].get<double>() / 60;
    for (auto& ch : o.value("children", json::array())) visit(ch);
  };
  for (auto& o : level["objects"]) visit(o);
  return d;
}

std::vector<Demand> world(const std::string& folder, const std::string& prefix) {
  std::vector<Demand> out;
  for (int n = 1; n <= 28; ++n)
    out.push_back(demandOf(folder + "/" + prefix + std::to_string(n) + ".json"));
  return out;
}

struct WorldCase {
  const char* world;   // "earth", "fire"
  const char* prefix;  // its levels' scene names: "Level", "Fire"
};
void PrintTo(const WorldCase& c, std::ostream* os) {
  *os << c.world;
}

class WorldCurve : public ::testing::TestWithParam<WorldCase> {};

TEST_P(WorldCurve, GetsLongerAndNoTwoNeighboursAlike) {
  const std::vector<Demand> levels = world(GetParam().world, GetParam().prefix);
  // By thirds (1-9, 10-19, 20-28) the levels get longer; level by level the length never falls
  // and no level plays its neighbour's rhythms. How many hazards a minute and how fast is set
  // level by level by how hard the mix plays (a wave of head-high fire differs from one of
  // shuriken the ninja ducks), not by a rule of thumb.
  auto mean = [&](int from, int to) {
    double sum = 0;
    for (int i = from; i <= to; ++i) sum += levels[i - 1].seconds;
    return sum / (to - from + 1);
  };
  EXPECT_GT(mean(10, 19), mean(1, 9));
  EXPECT_GT(mean(20, 28), mean(10, 19));
  for (int n = 2; n <= 28; ++n) {
    EXPECT_GE(levels[n - 1].seconds, levels[n - 2].seconds) << n;
    EXPECT_NE(levels[n - 1].rhythm, levels[n - 2].rhythm) << n << " plays like " << n - 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldCurve,
                         ::testing::Values(WorldCase{"earth", "Level"}, WorldCase{"fire", "Fire"}),
                         [](const auto& info) { return std::string(info.param.prefix); });

TEST(EarthLevelScenes, BringHazardsInOneAtATime) {
  const std::vector<Demand> levels = world("earth", "Level");
  std::set<std::string> met;
  std::vector<std::string> order;
  for (const Demand& d : levels) {
    std::set<std::string> fresh;
    for (const std::string& k : d.kinds)
      if (!met.count(k)) fresh.insert(k);
    if (fresh.empty()) continue;
    // A new hazard comes alone in its first level.
    EXPECT_EQ(fresh.size(), 1u);
    EXPECT_EQ(d.kinds, fresh);
    order.insert(order.end(), fresh.begin(), fresh.end());
    met.insert(fresh.begin(), fresh.end());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Arrow", "Block", "Kunai", "Shuriken"}));
}

TEST(FireLevelScenes, UseTheFireHazards) {
  std::set<std::string> all;
  for (const Demand& d : world("fire", "Fire")) all.insert(d.kinds.begin(), d.kinds.end());
  EXPECT_EQ(all, (std::set<std::string>{"Fire", "Fireball", "Meteor", "Stone"}));
}

TEST(EarthLevelScenes, GameOverThenRetryReloadsTheLevel) {
  testing_support::WorldHarness game(testing_support::WorldHarness::game, 1);
  ember::Engine& w = game.w;
  std::string err;
  ASSERT_TRUE(w.loadSceneNow("Level28", err)) << err;
  ember::GameObject* ninja = w.find("Player");
  ASSERT_NE(ninja, nullptr);
  // Standing still at the start, neither dodging nor throwing, the ninja runs out of lives.
  int frames = 0;
  while (ninja->get<emberstone::Damage>()->lifeScoreCount > 0 && frames < 4000) {
    w.frame();
    ++frames;
  }
  ASSERT_EQ(ninja->get<emberstone::Damage>()->lifeScoreCount, 0);
  for (int f = 0; f < 60; ++f) w.frame();  // the ninja is hidden 0.5 s after the last hit
  ember::GameObject* panel = w.find("Canvas/GameOver");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(w.find("Canvas/Touch/Controls"), nullptr);
  EXPECT_EQ(w.find("Canvas/ButtonPause"), nullptr);
  EXPECT_FALSE(ninja->activeInHierarchy());
  w.setTimeScale(0);  // as the game-over freeze leaves it: the retry works from a frozen game

  ember::GameObject* retry = w.find("Canvas/GameOver/RetryButton");
  ASSERT_NE(retry, nullptr);
  // Press and release, then the retry button's 0.3 s wait (the release sets the time scale to 1).
  w.input().clickOn(*retry);
  for (int f = 0; f < 22 && w.loads().size() < 2; ++f) w.frame();
  ASSERT_EQ(w.loads().size(), 2u);
  EXPECT_EQ(w.loads().back().scene, "Level28");
  w.frame();
  ember::GameObject* again = w.find("Player");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->get<emberstone::Damage>()->lifeScoreCount, 3);
  EXPECT_EQ(w.timeScale(), 1.0f);
}

}  // namespace

// The first levels of each world give a new player something to answer from the first seconds:
// hazards come at the place where the ninja starts, so standing still costs a life early (Earth 1
// once, at 5 s of play), while the bot, which moves, finishes them (levels_bot_test.cpp).
TEST(EarlyLevels, StandingStillCostsALifeWithinSecondsOfPlay) {
  const struct {
    const char* scene;
    double by;  // s of play after the start screen
  } cases[] = {{"Level1", 5.5}, {"Level2", 3.5}, {"Level3", 12},  {"Level4", 3.5}, {"Level5", 5.5},
               {"Level6", 3.5}, {"Level7", 4.5}, {"Level8", 3.5}, {"Level9", 3.5}, {"Level10", 3.5},
               {"Fire1", 7},    {"Fire2", 4},    {"Fire3", 4},    {"Fire4", 3}};
  // A seed of its own for each level: the hazards draw their lines from it, and the lane must
  // bring whatever they draw onto the ninja.
  uint64_t seed = 0;
  for (const auto& c : cases) {
    testing_support::WorldHarness h(testing_support::WorldHarness::game, ++seed);
    h.load(c.scene);
    h.seconds(3.5 + c.by);
    EXPECT_LT(h.comp<emberstone::Damage>("Player").lifeScoreCount, 3)
        << c.scene << " seed " << seed;
  }
}

// The levels of a world share one canvas (the HUD, the controls, the start screen, the boards):
// the template holds it, and a level adds only what is its own. A child one level adds where the
// others have none must not unshare the rest (each level then writes the whole canvas out).
TEST(LevelCanvas, EachWorldsTemplateHoldsTheCanvasItsLevelsShare) {
  const std::string content = EMBER_CONTENT_DIR;
  for (const char* name : {"EarthLevelCanvas", "FireLevelCanvas"}) {
    const json t = readJson(content + "/templates/levels/" + name + ".json");
    std::set<std::string> children;
    for (const json& c : t.value("children", json::array())) children.insert(c.value("name", ""));
    for (const char* shared :
         {"LifeText", "CoinPanel", "Touch", "GetReady", "ResultScreen", "GameOver", "PortalHint"})
      EXPECT_TRUE(children.count(shared)) << name << " lacks " << shared;
  }
}
