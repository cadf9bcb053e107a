// End-to-end automation scripts through the game binary: the ninja's basics on a small fixture
// level, and one real earth level from its start screen to the next level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

// Runs the binary headless in a fresh directory of its own (the scripts' dumps land there) with
// a fresh preferences store; returns the exit code, output in `out`.
int runScript(const std::string& script, const std::string& args, const std::string& dir,
              std::string& out) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string cmd = "cd '" + dir + "' && '" + EMBER_BINARY + "' --headless --script '" +
                          std::string(EMBER_TEST_DIR) + "/scripts/" + script + "' --dump '" + dir +
                          "/end.json' --data-dir '" + dir + "/data' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string tempDir(const char* name) {
  return ::testing::TempDir() + "/" + name + "-" + std::to_string(getpid());
}

struct Dump {
  json j;
  std::map<std::string, json> byPath;
  explicit Dump(const std::string& file) {
    std::ifstream in(file);
    j = json::parse(in);
    for (auto& o : j["objects"]) byPath[o["path"]] = o;
  }
  bool has(const std::string& path) const { return byPath.count(path) > 0; }
  const json& at(const std::string& path) const { return byPath.at(path); }
  double x(const std::string& path) const { return at(path)["position"][0]; }
  double y(const std::string& path) const { return at(path)["position"][1]; }
  json field(const std::string& path, const std::string& type, const std::string& f) const {
    for (auto& c : at(path)["components"])
      if (c["type"] == type) return c["fields"][f];
    return nullptr;
  }
  int plays(const std::string& cue) const {
    int n = 0;
    for (auto& s : j["sounds"]) n += s["cue"] == cue && s["action"] == "play";
    return n;
  }
};

TEST(LevelScripts, NinjaBasicsWalkJumpThrowAndGetHit) {
  const std::string dir = tempDir("ninja-basics");
  std::string out;
  ASSERT_EQ(runScript("ninja_basics.txt",
                      "--scene Basics --content '" + std::string(EMBER_TEST_DIR) +
                          "/fixtures/levels/content'",
                      dir, out),
            0)
      << out;
  const Dump start(dir + "/basics_start.json"), walked(dir + "/basics_walked.json"),
      jump(dir + "/basics_jump.json"), landed(dir + "/basics_landed.json"),
      thrown(dir + "/basics_thrown.json"), end(dir + "/end.json");

  // Half a second of the right key: 30 steps of kecepatan 5 x 0.02.
  EXPECT_NEAR(walked.x("Player") - start.x("Player"), 3.0, 1e-3);
  // In the air a quarter second after the up key, back on the ground a second later.
  EXPECT_GT(jump.y("Player") - start.y("Player"), 1.0);
  EXPECT_EQ(jump.at("Player")["animator"]["state"], "jump");
  EXPECT_EQ(jump.plays("jump sound"), 1);
  EXPECT_NEAR(landed.y("Player"), start.y("Player"), 0.02);
  // The fire button's kunai broke the arrow (health 1) with an explosion.
  EXPECT_TRUE(landed.has("ArrowRack/ArrowHazard"));
  EXPECT_FALSE(thrown.has("ArrowRack/ArrowHazard"));
  EXPECT_EQ(thrown.plays("attack sound"), 1);
  EXPECT_EQ(thrown.plays("explosion sound"), 1);
  EXPECT_EQ(thrown.field("Player", "Damage", "lifeScoreCount"), 3);
  // The block flew through the ninja: one life gone, shown on the label.
  EXPECT_LT(end.x("BlockRack/BlockHazard"), end.x("Player"));
  EXPECT_EQ(end.field("Player", "Damage", "lifeScoreCount"), 2);
  EXPECT_EQ(end.at("Canvas/LifeText")["text"], "x 2");
  EXPECT_EQ(end.plays("hit sound"), 1);
}

TEST(LevelScripts, Level1FromStartScreenToTheNextLevel) {
  const std::string dir = tempDir("level1-complete");
  std::string out;
  ASSERT_EQ(runScript("level1_complete.txt", "--scene Level1", dir, out), 0) << out;
  const Dump start(dir + "/start.json"), playing(dir + "/playing.json"),
      portal(dir + "/portal.json"), result(dir + "/result.json"), stars(dir + "/stars.json"),
      end(dir + "/end.json");

  // The start screen: "ready sound", gameplay and spawners off; then the other way round.
  EXPECT_EQ(start.plays("ready sound"), 1);
  EXPECT_TRUE(start.at("Canvas/GetReady")["active"]);
  EXPECT_FALSE(start.at("Gameplay")["active"]);
  EXPECT_FALSE(start.at("Spawners/CopyArrow")["active"]);
  EXPECT_FALSE(playing.at("Canvas/GetReady")["active"]);
  EXPECT_TRUE(playing.at("Gameplay")["active"]);
  EXPECT_TRUE(playing.at("Spawners/CopyArrow")["active"]);
  EXPECT_FALSE(playing.at("Portalnextstage")["active"]);

  // The countdown ran out: the bar is full, the portal open, the spawners off.
  EXPECT_LE(portal.field("Gameplay/Countdown", "UIearthgameplay", "countdownTimer"), 0);
  EXPECT_DOUBLE_EQ(portal.at("DistanceCanvas/Bar/Fill")["fill"], 1.0);
  EXPECT_TRUE(portal.at("Portalnextstage")["active"]);
  // Level1 brings only arrows; the other slots of the start screen hold empty objects.
  for (const char* s : {"CopyArrow", "UnusedBlock", "UnusedKunai", "UnusedShuriken", "CopyCoin"})
    EXPECT_FALSE(portal.at(std::string("Spawners/") + s)["active"]) << s;
  const int lives = portal.field("Player", "Damage", "lifeScoreCount");
  ASSERT_GE(lives, 1);

  // Into the portal: the result screen, the ninja gone, the record and the unlock stored.
  EXPECT_TRUE(result.at("Canvas/ResultScreen")["active"]);
  EXPECT_FALSE(result.at("Player")["active"]);
  EXPECT_FALSE(result.at("Canvas/Touch/Controls")["active"]);
  EXPECT_EQ(result.plays("enterportal sound"), 1);
  const json& store = stars.j["store"];
  EXPECT_EQ(store["Level1_lifeScoreCount"]["value"], lives);
  EXPECT_EQ(store["Level2"]["value"], 1);
  EXPECT_EQ(store["levelReached"]["value"], 7);  // Level1's build index + 1
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(stars.at("Canvas/ResultScreen/Star" + std::to_string(i))["active"], i <= lives) << i;

  // The next-level button loaded Level2.
  ASSERT_EQ(end.j["loads"].size(), 2u);
  EXPECT_EQ(end.j["loads"][1]["scene"], "Level2");
  EXPECT_EQ(end.j["scene"]["name"], "Level2");
}

}  // namespace
