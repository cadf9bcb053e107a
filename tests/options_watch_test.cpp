// "Watch" on the result and game-over screens, the game binary run to its end: Level1 played by a
// script to its result screen, then watched again from the session's recording to the same final
// state, at 1x, 2x and paused, back to the screen, never writing progress; the session with the
// watch in it replays exactly; without a recording it says it cannot.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing_support::runGame;
using testing_support::writeBytes;

const std::string kBar = "Canvas/WatchBar/";

// Level1 played to its result screen (the shipped script, its dumps left out), a second on it.
std::string toResult() {
  std::ifstream in(std::string(EMBER_TEST_DIR) + "/scripts/level1_complete.txt");
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line == "dump result.json") break;
    if (line.rfind("dump ", 0) != 0) out += line + "\n";
  }
  return out + "frames 60\n";
}

struct Scratch {
  fs::path dir = fs::path(::testing::TempDir()) / ("watch-" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  std::string at(const std::string& n) const { return (dir / n).string(); }
  // Runs Level1 with `script`; `record` adds --record; the dumps the script writes as `dump NAME`
  // (into the scratch folder) read back by name.
  testing_support::GameRun run(const std::string& script, bool record = true) {
    writeBytes(at("s.txt"), script);
    return runGame("--headless --scene Level1 --data-dir '" + at("data") + "' --script '" +
                   at("s.txt") + "'" + (record ? " --record '" + at("run.rec") + "'" : ""));
  }
  json dump(const std::string& name) const {
    std::ifstream in(at(name));
    return json::parse(in, nullptr, false);
  }
  std::string d(const std::string& name) const { return "dump " + at(name) + "\n"; }
};

std::string text(const json& d, const std::string& path) {
  for (const json& o : d.at("objects"))
    if (o.at("path") == path) return o.value("text", "");
  return "(no " + path + ")";
}
bool active(const json& d, const std::string& path) {
  for (const json& o : d.at("objects"))
    if (o.at("path") == path) return o.at("active");
  return false;
}

TEST(Watch, TheAttemptReplaysToTheSameStateAt1x2xAndPausedNeverWritingProgress) {
  Scratch s;
  // The attempt is about 1960 frames from the level's load to its result screen.
  const auto r = s.run(toResult() + s.d("asked.json") + "click Canvas/ResultScreen/WatchButton\n" +
                       "frames 3\n" + s.d("started.json") + "frames 900\n" + s.d("half.json") +
                       "click " + kBar + "Speed\nframes 600\n" + s.d("fast.json") + "frames 60\n" +
                       s.d("end.json") + "click " + kBar + "Back\nframes 3\n" + s.d("back.json"));
  ASSERT_EQ(r.code, 0) << r.err;
  const json asked = s.dump("asked.json"), started = s.dump("started.json"),
             half = s.dump("half.json"), fast = s.dump("fast.json"), end = s.dump("end.json"),
             back = s.dump("back.json");
  EXPECT_FALSE(active(started, "Canvas/ResultScreen")) << "the screen makes way for the run";
  EXPECT_TRUE(active(started, "Canvas/WatchBar"));
  EXPECT_EQ(text(started, kBar + "Label"), "Watching your run");
  EXPECT_EQ(text(half, kBar + "Label"), "Watching your run") << "900 of ~1960 frames at 1x";
  // 900 at 1x, then 600 live frames at 2x: past the end.
  EXPECT_EQ(text(fast, kBar + "Label"), "The end: just as you played it");
  EXPECT_EQ(text(end, kBar + "Speed/Text"), "1x") << "2x on: the button offers 1x";
  // Back: the result screen again, the bar gone.
  EXPECT_TRUE(active(back, "Canvas/ResultScreen"));
  EXPECT_FALSE(active(back, "Canvas/WatchBar"));
  // Watching wrote nothing: the store is as the attempt left it.
  EXPECT_EQ(back.at("store"), asked.at("store"));

  // The session, watch and all, replays to its recorded end.
  const auto replay = runGame("--headless --replay '" + s.at("run.rec") + "'");
  EXPECT_EQ(replay.code, 0) << replay.err;
}

TEST(Watch, PausedItHoldsAndWithoutARecordingItSaysSo) {
  Scratch s;
  const auto paused = s.run(toResult() + "click Canvas/ResultScreen/WatchButton\nframes 100\n" +
                            "click " + kBar + "Pause\nframes 3000\n" + s.d("held.json"));
  ASSERT_EQ(paused.code, 0) << paused.err;
  const json held = s.dump("held.json");
  EXPECT_EQ(text(held, kBar + "Label"), "Paused");
  EXPECT_TRUE(active(held, kBar + "Pause/PlayIcon"));

  // A run that keeps no recording: nothing to watch, and the bar says why.
  const auto none = s.run(
      toResult() + "click Canvas/ResultScreen/WatchButton\nframes 5\n" + s.d("none.json"), false);
  ASSERT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(text(s.dump("none.json"), kBar + "Label"),
            "Cannot watch: this session is not recorded");
}

TEST(Watch, TheGameOverScreenOffersItToo) {
  Scratch s;
  // Three hits, and the game over shows with its Watch button.
  const auto r = s.run(
      "frames 240\ncall Player DealDamage\nframes 130\ncall Player DealDamage\nframes 130\n"
      "call Player DealDamage\nframes 120\nclick Canvas/GameOver/WatchButton\nframes 800\n" +
      s.d("over.json"));
  ASSERT_EQ(r.code, 0) << r.err;
  const json over = s.dump("over.json");
  EXPECT_FALSE(active(over, "Canvas/GameOver"));
  EXPECT_EQ(text(over, kBar + "Label"), "The end: just as you played it");
}

}  // namespace
