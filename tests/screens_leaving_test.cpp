// A player who leaves and a thumb that slides, through the game binary on the shipped Level1 and
// main menu: leaving the game (focus lost) opens a level's pause board at once and leaves a menu
// alone, the same in a replay; the back key pauses a level, then goes back to the level list;
// the move, jump and fire controls follow a sliding thumb, and fire throws on the press; a menu
// button keeps press-then-release.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Where the level's controls sit on the 1280x720 reference screen (screen units).
constexpr const char* kLeft = "-570 -290";
constexpr const char* kJump = "410 -290";
constexpr const char* kFire = "545 -290";
constexpr int kPlaying = 300;  // frames: Level1's start screen is over, the ninja plays

struct PlayerRun : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("leaving-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs `script` headless from `scene`; `extra` are more options. Fails the test on an exit
  // other than 0.
  void play(const std::string& scene, const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "script.txt") << script;
    const auto r = testing_support::runCommand(
        "cd '" + dir.string() + "' && '" EMBER_BINARY "' --headless --scene " + scene +
        " --data-dir '" + (dir / "data").string() + "' --script script.txt " + extra + " 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
  }
  json dump(const std::string& name) {
    std::ifstream in(dir / name);
    return json::parse(in);
  }
};

const json& object(const json& d, const std::string& path) {
  for (const json& o : d.at("objects"))
    if (o.at("path") == path) return o;
  throw std::runtime_error("no object " + path);
}
bool active(const json& d, const std::string& path) {
  return object(d, path).at("active").get<bool>();
}
int cues(const json& d, const std::string& cue, const std::string& action = "play") {
  int n = 0;
  for (const json& s : d.at("sounds"))
    if (s.at("cue") == cue && s.at("action") == action) n += s.value("repeat", 1);
  return n;
}
bool loaded(const json& d, const std::string& scene) {
  for (const json& l : d.at("loads"))
    if (l.at("scene") == scene) return true;
  return false;
}

TEST_F(PlayerRun, LeavingALevelPausesItAtOnceAndTheReplayDoesTheSame) {
  play("Level1",
       "frames " + std::to_string(kPlaying) +
           "\nbackground\nforeground\nframes 30\ndump paused.json\n",
       "--record run.rec --dump end.json");
  const json d = dump("paused.json");
  EXPECT_TRUE(active(d, "Canvas/PauseBoard"));
  EXPECT_EQ(d.at("timeScale"), 0.0) << "frozen from the moment the player left";
  EXPECT_FALSE(active(d, "Canvas/ButtonPause"));
  EXPECT_FALSE(active(d, "Canvas/Touch"));
  EXPECT_EQ(cues(d, "run sound", "stop"), 1);
  for (const json& a : d.value("ads", json::array())) {
    EXPECT_NE(a.value("action", ""), "show") << "leaving shows no advertisement: " << a;
  }

  const auto r = testing_support::runCommand(
      "cd '" + dir.string() +
      "' && '" EMBER_BINARY "' --headless --replay run.rec --dump again.json 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;
  const json played = dump("end.json"), again = dump("again.json");
  for (auto it = played.begin(); it != played.end(); ++it)
    if (it.key() != "realtime") {
      EXPECT_EQ(again.at(it.key()), it.value()) << it.key();
    }
}

TEST_F(PlayerRun, LeavingAMenuChangesNothing) {
  play("Main", "frames 30\ndump before.json\nbackground\nforeground\nframes 1\ndump after.json\n");
  const json before = dump("before.json"), after = dump("after.json");
  EXPECT_EQ(after.at("timeScale"), 1.0);
  ASSERT_EQ(before.at("objects").size(), after.at("objects").size());
  for (size_t i = 0; i < before.at("objects").size(); ++i) {
    EXPECT_EQ(before["objects"][i]["active"], after["objects"][i]["active"])
        << before["objects"][i]["path"];
  }
}

TEST_F(PlayerRun, TheBackKeyPausesALevelThenGoesBackToTheLevelList) {
  play("Level1", "frames " + std::to_string(kPlaying) +
                     "\nkey down back\nkey up back\nframes 2\ndump paused.json\n"
                     "key down back\nkey up back\nframes 60\ndump left.json\n");
  const json paused = dump("paused.json");
  EXPECT_TRUE(active(paused, "Canvas/PauseBoard"));
  EXPECT_EQ(paused.at("timeScale"), 0.0);
  EXPECT_FALSE(loaded(paused, "SelectLevelEarth"));
  EXPECT_TRUE(loaded(dump("left.json"), "SelectLevelEarth"))
      << "the second back is the home button";
}

TEST_F(PlayerRun, TheControlsFollowASlidingThumbAndFireThrowsOnThePress) {
  const std::string p = "Canvas/Touch/Controls/";
  play("Level1", "frames " + std::to_string(kPlaying) + "\ndump start.json\nfinger down 1 " +
                     kLeft + "\nframes 20\ndump walking.json\nfinger move 1 " + kJump +
                     "\nframes 2\ndump jumped.json\nfinger move 1 0 0\nframes 1\n"
                     "dump off.json\nfinger move 1 " +
                     kFire + "\nframes 1\ndump fired.json\nfinger up 1 0 0\nframes 1\n");
  const json start = dump("start.json"), walking = dump("walking.json");
  const json jumped = dump("jumped.json");
  const json off = dump("off.json"), fired = dump("fired.json");
  EXPECT_LT(object(walking, "Player").at("position")[0].get<float>(),
            object(start, "Player").at("position")[0].get<float>() - 0.5f)
      << "walking left";
  EXPECT_EQ(cues(walking, "jump sound"), 0);
  // Slid onto jump: the left control lets go (its pressed look too), the jump control jumps.
  EXPECT_EQ(cues(jumped, "jump sound"), 1);
  EXPECT_GT(object(jumped, p + "tombolkiri").at("localScale")[0].get<float>(),
            object(walking, p + "tombolkiri").at("localScale")[0].get<float>())
      << "the left control back to its own size";
  const float x0 = object(jumped, "Player").at("position")[0];
  const float x1 = object(off, "Player").at("position")[0];
  EXPECT_NEAR(x1, x0, 0.05f) << "no longer walking left";
  // Slid off everything: nothing held; slid onto fire: a throw at once, no release needed.
  EXPECT_EQ(cues(off, "attack sound"), 0);
  EXPECT_EQ(cues(fired, "attack sound"), 1);
}

TEST_F(PlayerRun, AMenuButtonKeepsPressThenRelease) {
  // Main's start button (at 0, 40): a finger that slides off and back still clicks on release;
  // one that slides onto it from outside presses nothing.
  play("Main",
       "frames 10\nfinger down 1 0 40\nfinger move 1 0 -300\nframes 2\nfinger move 1 0 40\n"
       "frames 2\nfinger up 1 0 40\nframes 30\ndump clicked.json\nload Main\nframes 2\n"
       "finger down 2 0 -340\nfinger move 2 0 40\nframes 2\nfinger up 2 0 40\nframes 30\n"
       "dump slid.json\n");
  EXPECT_TRUE(loaded(dump("clicked.json"), "SelectWorld"));
  const json slid = dump("slid.json");
  int loads = 0;
  for (const json& l : slid.at("loads")) loads += l.at("scene") == "SelectWorld";
  EXPECT_EQ(loads, 1) << "a finger slid onto a menu button does not click it";
}

}  // namespace
