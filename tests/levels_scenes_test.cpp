// The first earth levels as scene data: they load and play without a single run-time miss, they
// get harder from level to level, and losing all lives shows the game-over screen whose retry
// reloads the level.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/World.h"
#include "player/Damage.h"

namespace {

using nlohmann::json;

const char* const kLevels[] = {"Level1", "Level2", "Level3"};

json readJson(const std::string& file) {
  std::ifstream in(file);
  return json::parse(in);
}

TEST(EarthLevelScenes, LoadAndPlayWithoutMisses) {
  for (const char* scene : kLevels) {
    ember::World w({EMBER_CONTENT_DIR, "", 7});
    std::string err;
    ASSERT_TRUE(w.loadContent(err)) << err;
    ASSERT_TRUE(w.loadSceneNow(scene, err)) << scene << ": " << err;
    for (int f = 0; f < 900; ++f) w.frame();  // start screen and 11 s of play
    // The only log lines are the loadout's and the ad placement's: every object a component
    // looks up is there.
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"player0", "weapon0", "weapon0",
                                                         "HandleRewardedAdLoaded event received"}))
        << scene;
    EXPECT_NE(w.find("Gameplay"), nullptr) << scene;
    EXPECT_EQ(w.find("Canvas/GetReady"), nullptr) << scene;
  }
}

// Hazards a second from the spawners' rhythm (clip events per clip length), and their speeds.
TEST(EarthLevelScenes, GetHarderFromLevelToLevel) {
  const std::string content = EMBER_CONTENT_DIR;
  double lastRate = 0, lastCountdown = 0;
  std::map<std::string, double> lastSpeed;
  for (const char* scene : kLevels) {
    const json level = readJson(content + "/scenes/earth/" + scene + ".json");
    double rate = 0, countdown = 0;
    std::function<void(const json&)> visit = [&](const json& o) {
      if (o.contains("animator") && std::string(o.value("name", "")).rfind("Copy", 0) == 0 &&
          o["name"] != "CopyCoin") {
        const json anim = readJson(content + "/anim/" + o["animator"].get<std::string>() + ".json");
        for (auto& [name, st] : anim["states"].items())
          rate += st["events"].size() / st["length"].get<double>();
      }
      for (auto& c : o.value("components", json::array()))
        if (c["type"] == "UIearthgameplay") countdown = c["fields"]["countdownTimer"];
      for (auto& ch : o.value("children", json::array())) visit(ch);
    };
    for (auto& o : level["objects"]) visit(o);
    EXPECT_GT(rate, lastRate) << scene;
    EXPECT_GT(countdown, lastCountdown) << scene;
    for (auto& [name, t] : level["templates"].items()) {
      const double speed = t["components"][0]["fields"]["kecepatan"];
      EXPECT_GT(speed, lastSpeed[name]) << scene << " " << name;
      lastSpeed[name] = speed;
    }
    lastRate = rate;
    lastCountdown = countdown;
  }
}

TEST(EarthLevelScenes, GameOverThenRetryReloadsTheLevel) {
  ember::World w({EMBER_CONTENT_DIR, "", 1});
  std::string err;
  ASSERT_TRUE(w.loadContent(err)) << err;
  ASSERT_TRUE(w.loadSceneNow("Level1", err)) << err;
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
  EXPECT_EQ(w.loads().back().scene, "Level1");
  w.frame();
  ember::GameObject* again = w.find("Player");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->get<emberstone::Damage>()->lifeScoreCount, 3);
  EXPECT_EQ(w.timeScale(), 1.0f);
}

}  // namespace
