// The real window end to end: the game binary in an X server of its own (Xvfb), played through
// X's own keyboard and mouse (xdotool), and read back through state dumps the script writes
// every 15 frames (they double as the game's clock for the test: a window runs in real time).
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/sdl/InputMap.h"
#include "support/XWindow.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace testing_support;

class WindowedGame : public XWindowTest {
 protected:
  // Starts the game in Level1 with a script that runs `first` frames (240 pass the level's
  // start) and then writes a tick dump every 15 frames; returns the window's id (empty when none
  // appeared).
  std::string startLevel1(int first = 240) {
    const fs::path script = dir_.path / "script.txt";
    {
      std::ofstream s(script);
      s << "frames " << first << "\n";
      for (int i = 1; i <= 240; ++i) s << "dump " << tick(i).string() << "\nframes 15\n";
    }
    EXPECT_TRUE(
        game_.start({EMBER_BINARY, "--scene", "Level1", "--data-dir", (dir_.path / "data").string(),
                     "--script", script.string(), "--dump", (dir_.path / "final.json").string()},
                    env_, (dir_.path / "game.log").string()));
    return gameWindow();
  }

  // Waits until tick `n` is written whole (the next one has begun) and reads it.
  json readTick(int n) {
    EXPECT_TRUE(waitFor([&] { return ticks() > n; }))
        << "the game stopped at tick " << ticks() << ": " << slurp(dir_.path / "game.log");
    std::ifstream in(tick(n));
    return json::parse(in, nullptr, false);
  }
  // Waits until `count` more ticks than now have begun: at least (count - 1) * 15 frames.
  int waitTicks(int count) {
    const int target = ticks() + count;
    waitFor([&] { return ticks() >= target; });
    return ticks();
  }
};

// The colour of the screen behind the game's pictures (the whole upright screen but its sign).
constexpr long kGround = 0x141018;

const json* object(const json& dump, const std::string& name) {
  for (const json& o : dump.at("objects"))
    if (o.at("name") == name && o.at("active") == true) return &o;
  return nullptr;
}

// Frames at which the cue was played, from a dump's cumulative sound list.
std::vector<long> plays(const json& dump, const std::string& cue) {
  std::vector<long> v;
  for (const json& s : dump.at("sounds"))
    if (s.at("cue") == cue && s.at("action") == "play") v.push_back(s.at("frame").get<long>());
  return v;
}

// The window's own figures, printed as it closes when EMBER_PRESENT_STATS is set.
struct PresentFigures {
  double presents = -1, seconds = 0, rate = 0, p50 = 0, p99 = 0, max = 0;
  double inputs = 0, latencyMean = 0, latencyMax = 0;
};
PresentFigures presentFigures(const std::string& log) {
  PresentFigures f;
  const size_t at = log.find("emberstone: presents ");
  if (at == std::string::npos ||
      std::sscanf(log.c_str() + at,
                  "emberstone: presents %lf in %lf s (%lf a second); drawing p50 %lf ms, p99 %lf "
                  "ms, max %lf ms; input to present: %lf inputs, mean %lf ms, max %lf ms",
                  &f.presents, &f.seconds, &f.rate, &f.p50, &f.p99, &f.max, &f.inputs,
                  &f.latencyMean, &f.latencyMax) != 9)
    f.presents = -1;
  return f;
}

TEST_F(WindowedGame, HeldRightArrowRunsAndAClickOnTheJumpControlJumps) {
  env_.push_back("EMBER_PRESENT_STATS=1");
  const fs::path final = dir_.path / "final.json";
  const std::string window = startLevel1();
  ASSERT_FALSE(window.empty()) << "no window appeared: " << slurp(dir_.path / "game.log");
  // The pointer rests inside the window, off every control: keys reach it whatever the focus.
  xdo({"mousemove", "--window", window, "640", "40"});
  xdo({"windowfocus", window});

  const json start = readTick(1);
  ASSERT_FALSE(start.is_discarded());
  const json* ninja = object(start, "Player");
  const json* jump = object(start, "tombollompat");
  ASSERT_TRUE(ninja && jump) << "Level1 has an active ninja and jump control";
  const float x0 = ninja->at("position")[0], y0 = ninja->at("position")[1];
  EXPECT_TRUE(plays(start, "jump sound").empty());

  // The right arrow held for at least 30 frames (three ticks begun while held).
  xdo({"keydown", "Right"});
  waitTicks(3);
  xdo({"keyup", "Right"});
  const json walked = readTick(waitTicks(1));
  ASSERT_FALSE(walked.is_discarded());
  const float x1 = object(walked, "Player")->at("position")[0];
  EXPECT_GT(x1, x0 + 1.0f) << "a held right arrow runs the ninja right (5 units a second)";
  EXPECT_TRUE(plays(walked, "jump sound").empty()) << "no jump before the click";

  // A click on the jump control where the screen layout puts it in this window.
  const auto [ww, wh] = windowSize(window);
  ASSERT_GT(ww * wh, 0) << "window size unknown";
  // X11: window units are pixels. The dump gives where the control is on this screen.
  const ember::ScreenLayout lay(ember::ScreenMetrics{ww, wh});
  const ember::Vec2 at =
      lay.toOutput({jump->at("position")[0].get<float>(), jump->at("position")[1].get<float>()});
  const long beforeClick = walked.at("frame");
  xdo({"mousemove", "--window", window, std::to_string(std::lround(at.x)),
       std::to_string(std::lround(at.y))});
  xdo({"mousedown", "1"});
  // Held until a dump begun after the press shows that the game took it (the jump's cue).
  int pressed = 0;
  for (int n = ticks() + 1; !pressed && !pastDeadline(); ++n) {
    const json d = readTick(n);
    if (d.is_discarded()) break;
    if (!plays(d, "jump sound").empty()) pressed = n;
  }
  xdo({"mouseup", "1"});
  ASSERT_NE(pressed, 0) << "the press on the jump control never reached the game";

  // Airborne for most of a second: the highest point among the dumps from the press on.
  float top = y0;
  for (int n = pressed; n < pressed + 4; ++n) {
    const json d = readTick(n);
    if (d.is_discarded()) break;
    top = std::max(top, object(d, "Player")->at("position")[1].get<float>());
  }
  EXPECT_GT(top, y0 + 0.5f) << "the click on the jump control lifts the ninja";

  // Closing (SIGTERM reaches SDL as a quit) still writes the exit dump.
  game_.signal(SIGTERM);
  int status = -1;
  ASSERT_TRUE(game_.wait(10, status)) << "the game does not quit on SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << ": " << slurp(dir_.path / "game.log");
  std::ifstream in(final);
  const json end = json::parse(in, nullptr, false);
  ASSERT_FALSE(end.is_discarded()) << "no exit dump";
  const auto jumps = plays(end, "jump sound");
  ASSERT_EQ(jumps.size(), 1u) << "one click, one jump";
  EXPECT_GT(jumps[0], beforeClick);

  // From each key or button event to the first present after a logic frame took it: at most a
  // logic frame and a present (33 ms), with room for a loaded machine.
  const std::string log = slurp(dir_.path / "game.log");
  const PresentFigures f = presentFigures(log);
  ASSERT_GE(f.presents, 0) << log;
  std::printf("input to present over %.0f inputs: mean %.1f ms, max %.1f ms\n", f.inputs,
              f.latencyMean, f.latencyMax);
  RecordProperty("input_to_present_max_ms", std::to_string(f.latencyMax));
  // The key down and up, the button down and up (two that come within one present count once).
  EXPECT_GE(f.inputs, 2);
  EXPECT_LE(f.latencyMean, 40);
  EXPECT_FALSE(pastDeadline()) << "the test took longer than its 50 s budget";
}

TEST_F(WindowedGame, AStillMenuPresentsOnlyWhenItsPictureChanges) {
  env_.push_back("EMBER_PRESENT_STATS=1");
  ASSERT_TRUE(game_.start({EMBER_BINARY, "--scene", "Main", "--data-dir",
                           (dir_.path / "data").string(), "--frames", "240"},
                          env_, (dir_.path / "game.log").string()));
  int status = -1;
  ASSERT_TRUE(game_.wait(30, status));
  const std::string log = slurp(dir_.path / "game.log");
  const PresentFigures f = presentFigures(log);
  ASSERT_GE(f.presents, 0) << log;
  // Four seconds of a menu that does not move: its first picture and hardly another.
  EXPECT_GE(f.seconds, 3.5);
  EXPECT_LE(f.presents, 8) << log;
}

TEST_F(WindowedGame, UprightTheLevelHoldsStillAndTurnedBackItWaitsPaused) {
  const std::string window = startLevel1(30);  // the pause button is there from the start
  ASSERT_FALSE(window.empty()) << "no window appeared: " << slurp(dir_.path / "game.log");
  const json start = readTick(1);
  ASSERT_FALSE(start.is_discarded());
  EXPECT_EQ(start.at("timeScale"), 1.0);

  // A phone held upright: no logic frames, so no new tick dumps while it stays so.
  xdo({"windowsize", window, "540", "960"});
  Geometry g;
  ASSERT_TRUE(waitFor([&] {
    g = geometry(window);
    return g.w == 540 && g.h == 960;
  })) << "the window was not turned upright";
  // The game has seen it once it presents its turn screen: the ground colour in rows below those
  // of the wide picture (a busy machine may run no step for a while, and a window turned back
  // before the game looked again was never upright for it).
  ASSERT_TRUE(waitFor([&] {
    for (int x : {10, 270, 530})
      if (windowPixel(g, x, 760) != kGround) return false;
    return true;
  })) << "the game never showed its upright screen";
  const int held = ticks();  // the game may have seen the resize a frame later: one tick more
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // 60 frames' worth
  EXPECT_LE(ticks(), held + 1) << "the game ran on upright";

  // Turned back: the level's pause button was pressed, the game waits frozen for the player.
  xdo({"windowsize", window, "1280", "720"});
  const json back = readTick(waitTicks(2));
  ASSERT_FALSE(back.is_discarded());
  EXPECT_EQ(back.at("timeScale"), 0.0);
  EXPECT_NE(object(back, "PauseBoard"), nullptr) << "the pause board shows";
  EXPECT_EQ(object(back, "ButtonPause"), nullptr);
  EXPECT_FALSE(pastDeadline()) << "the test took longer than its 50 s budget";
}

}  // namespace
