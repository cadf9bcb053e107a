// A player's window session, played with X's own keyboard and mouse (xdotool) under Xvfb, is
// kept as a recording in the data directory; replayed headless it ends in the same state as the
// window's own exit dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/ScreenLayout.h"
#include "engine/replay/SessionArchive.h"
#include "support/XWindow.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace testing_support;

class WindowReplay : public XWindowTest {
 protected:
  json read(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
  }
  // A click where the screen layout puts an on-screen object of `dump` in this window.
  void clickOn(const std::string& window, const json& dump, const std::string& name) {
    const json* obj = nullptr;
    for (const json& o : dump.at("objects"))
      if (o.at("name") == name && o.at("active") == true) obj = &o;
    ASSERT_TRUE(obj) << "no active " << name;
    const auto [ww, wh] = windowSize(window);
    ASSERT_GT(ww * wh, 0) << "window size unknown";
    // X11: window units are pixels. The dump gives where the object is on this screen.
    const ember::ScreenLayout lay(ember::ScreenMetrics{ww, wh});
    const ember::Vec2 at =
        lay.toOutput({obj->at("position")[0].get<float>(), obj->at("position")[1].get<float>()});
    xdo({"mousemove", "--window", window, std::to_string(std::lround(at.x)),
         std::to_string(std::lround(at.y))});
    xdo({"click", "1"});
    game(2);  // a click takes effect in the frames after it (and a throw has its cool-down)
  }

  // Waits until `count` more tick dumps than now have begun: at least (count - 1) * 15 frames
  // of the game's time, however slowly a busy machine runs them.
  void game(int count) {
    const int target = ticks() + count;
    EXPECT_TRUE(waitFor([&] { return ticks() >= target; }))
        << "the game stopped at tick " << ticks() << ": " << slurp(dir_.path / "game.log");
  }
};

TEST_F(WindowReplay, AKeptWindowSessionReplaysHeadlessToTheSameState) {
  const fs::path data = dir_.path / "data", script = dir_.path / "script.txt",
                 start = dir_.path / "start.json", final = dir_.path / "final.json";
  // One dump past the level's start for the controls' places; the script then lets it run,
  // with a tick dump every 15 frames for the test's clock.
  {
    std::ofstream s(script);
    s << "frames 240\ndump " << start.string() << "\n";
    for (int i = 1; i <= 2000; ++i) s << "dump " << tick(i).string() << "\nframes 15\n";
    s << "frames 100000\n";
  }
  ASSERT_TRUE(game_.start({EMBER_BINARY, "--scene", "Level1", "--data-dir", data.string(),
                           "--script", script.string(), "--dump", final.string()},
                          env_, (dir_.path / "game.log").string()));
  const std::string window = gameWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared: " << slurp(dir_.path / "game.log");
  xdo({"mousemove", "--window", window, "640", "40"});
  xdo({"windowfocus", window});
  json at;  // read once written whole: it parses
  ASSERT_TRUE(waitFor([&] { return !(at = read(start)).is_discarded(); }))
      << "no start dump: " << slurp(dir_.path / "game.log");

  xdo({"keydown", "Right"});
  game(3);
  xdo({"keyup", "Right"});
  xdo({"key", "f"});
  clickOn(window, at, "tombollompat");
  clickOn(window, at, "FireKunai");
  xdo({"keydown", "Left"});
  game(2);
  xdo({"keyup", "Left"});
  clickOn(window, at, "ButtonPause");

  game_.signal(SIGTERM);
  int status = -1;
  ASSERT_TRUE(game_.wait(10, status)) << "the game does not quit on SIGTERM";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << ": " << slurp(dir_.path / "game.log");
  const json played = read(final);
  ASSERT_FALSE(played.is_discarded()) << "no exit dump";

  const auto kept = ember::SessionArchive::list(data.string());
  ASSERT_EQ(kept.size(), 1u) << "the session is kept in " << ember::SessionArchive::dir(data);
  const fs::path again = dir_.path / "again.json";
  Child replay;
  ASSERT_TRUE(
      replay.start({EMBER_BINARY, "--headless", "--replay", kept[0], "--dump", again.string()},
                   env_, (dir_.path / "replay.log").string()));
  ASSERT_TRUE(replay.wait(60, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << ": " << slurp(dir_.path / "replay.log");
  const json b = read(again);
  ASSERT_FALSE(b.is_discarded()) << slurp(dir_.path / "replay.log");
  EXPECT_GT(played.at("frame").get<long>(), 240);
  for (auto it = played.begin(); it != played.end(); ++it) {
    if (it.key() == "realtime") continue;  // the one field a replay may show otherwise
    EXPECT_TRUE(b[it.key()] == it.value()) << "the replay differs in '" << it.key() << "'";
  }
  // The window's keys and clicks reached the game (and so the replay): a jump, a throw, the pause.
  int jumps = 0, throws = 0;
  for (const json& s : played.at("sounds")) {
    if (s.at("frame").get<long>() <= 240 || s.at("action") != "play") continue;
    jumps += s.at("cue") == "jump sound";
    throws += s.at("cue") == "attack sound";
  }
  EXPECT_GE(jumps, 1);
  EXPECT_GE(throws, 2) << "the F key and the fire control";
  EXPECT_EQ(played.at("timeScale"), 0.0) << "paused";
}

}  // namespace
