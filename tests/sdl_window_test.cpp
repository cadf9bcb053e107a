// The real window end to end: the game binary in an X server of its own (Xvfb), played through
// X's own keyboard and mouse (xdotool), and read back through state dumps the script writes
// every 15 frames (they double as the game's clock for the test: a window runs in real time).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/sdl/InputMap.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string onPath(const std::string& prog) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string d; std::getline(dirs, d, ':');) {
    const fs::path p = fs::path(d) / prog;
    if (!d.empty() && access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// A child process that is killed and reaped when it goes out of scope (and dies with the test
// process should that crash), its output going to a log file.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { kill(); }

  // `env` entries ("NAME=value") replace or add to the test's environment. `keepFd` stays open
  // in the child as descriptor 3.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& log, int keepFd = -1) {
    std::vector<std::string> envs = env;
    for (char** e = environ; *e; ++e) {
      const std::string s = *e, name = s.substr(0, s.find('=') + 1);
      bool replaced = false;
      for (const auto& o : env) replaced |= o.rfind(name, 0) == 0;
      if (!replaced) envs.push_back(s);
    }
    std::vector<char*> av, ev;
    for (const auto& a : argv) av.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : envs) ev.push_back(const_cast<char*>(e.c_str()));
    av.push_back(nullptr);
    ev.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      if (keepFd >= 0) {
        if (keepFd == 3)
          fcntl(3, F_SETFD, 0);
        else
          dup2(keepFd, 3);
      }
      execve(av[0], av.data(), ev.data());
      _exit(127);
    }
    return true;
  }
  bool running() { return pid_ > 0 && !reap(WNOHANG); }
  // Waits up to `seconds` for the child to end; its wait status in `status`.
  bool wait(double seconds, int& status) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (pid_ > 0) {
      if (reap(WNOHANG)) break;
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    status = status_;
    return true;
  }
  void signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
  }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    reap(0);
  }

 private:
  bool reap(int flags) {
    int st = 0;
    const pid_t r = waitpid(pid_, &st, flags);
    if (r == pid_ || r < 0) {
      status_ = st;
      pid_ = -1;
      return true;
    }
    return false;
  }
  pid_t pid_ = -1;
  int status_ = 0;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A scratch directory removed at the end.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "ember-window-XXXXXX").string();
    if (mkdtemp(t.data())) path = t;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// An X server of its own: Xvfb picks a free display number itself (-displayfd), so tests that
// run side by side never share one.
class XServer {
 public:
  bool start(const fs::path& dir, std::string& why) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return why = "no pipe", false;
    const bool ok = proc_.start({onPath("Xvfb"), "-displayfd", "3", "-screen", "0", "1600x900x24",
                                 "-nolisten", "tcp", "-noreset"},
                                {}, (dir / "xvfb.log").string(), fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (ok && poll(&p, 1, 15000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) return why = "Xvfb did not start: " + slurp(dir / "xvfb.log"), false;
    display = ":" + number;
    return true;
  }
  std::string display;

 private:
  Child proc_;
};

class WindowedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (onPath("Xvfb").empty() || onPath("xdotool").empty())
      GTEST_SKIP() << "needs Xvfb and xdotool (Debian packages xvfb, xdotool)";
    ASSERT_FALSE(dir_.path.empty());
    std::string why;
    if (!x_.start(dir_.path, why)) GTEST_SKIP() << why;
    env_ = {"DISPLAY=" + x_.display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    // In a sanitizer build the X, D-Bus and GL libraries leave allocations at exit that the leak
    // checker reports (from unloaded modules: no suppression can name them). The game's own
    // leaks are checked by the headless runs; here the exit status is about the game.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env_.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
  }

  // Runs xdotool to the end (bounded) and returns what it printed.
  std::string xdo(std::vector<std::string> args) {
    args.insert(args.begin(), onPath("xdotool"));
    const fs::path out = dir_.path / "xdotool.out";
    Child c;
    int status = 0;
    if (!c.start(args, env_, out.string()) || !c.wait(10, status)) return {};
    return slurp(out);
  }

  bool pastDeadline() const { return Clock::now() > deadline_; }
  // Polls `done` every 20 ms until it holds, the game ends or the test's time is up.
  template <class F>
  bool waitFor(F done) {
    while (!done()) {
      if (pastDeadline() || !game_.running()) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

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
    std::string window;
    waitFor([&] {
      std::stringstream ids(xdo({"search", "--name", "^Emberstone$"}));
      ids >> window;
      if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      return !window.empty();
    });
    return window;
  }

  fs::path tick(int n) const { return dir_.path / ("tick_" + std::to_string(n) + ".json"); }
  // The newest tick dump begun so far (0: none).
  int ticks() const {
    int n = 0;
    while (fs::exists(tick(n + 1))) ++n;
    return n;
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

  TempDir dir_;
  XServer x_;
  Child game_;
  std::vector<std::string> env_;
  Clock::time_point deadline_ = Clock::now() + std::chrono::seconds(50);
};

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

TEST_F(WindowedGame, HeldRightArrowRunsAndAClickOnTheJumpControlJumps) {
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
  std::stringstream geo(xdo({"getwindowgeometry", "--shell", window}));
  float ww = 0, wh = 0;
  for (std::string line; std::getline(geo, line);) {
    if (line.rfind("WIDTH=", 0) == 0) ww = std::stof(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) wh = std::stof(line.substr(7));
  }
  ASSERT_GT(ww * wh, 0) << "window size unknown";
  // X11: window units are pixels. The dump gives where the control is on this screen.
  const ember::ScreenLayout lay(ember::ScreenMetrics{ww, wh});
  const ember::Vec2 at =
      lay.toOutput({jump->at("position")[0].get<float>(), jump->at("position")[1].get<float>()});
  const long beforeClick = walked.at("frame");
  xdo({"mousemove", "--window", window, std::to_string(std::lround(at.x)),
       std::to_string(std::lround(at.y))});
  xdo({"mousedown", "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  xdo({"mouseup", "1"});
  const int clicked = waitTicks(1);

  // Airborne for most of a second: the highest point among the next few dumps.
  float top = y0;
  for (int n = clicked; n < clicked + 4; ++n) {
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
  EXPECT_FALSE(pastDeadline()) << "the test took longer than its 50 s budget";
}

TEST_F(WindowedGame, UprightTheLevelHoldsStillAndTurnedBackItWaitsPaused) {
  const std::string window = startLevel1(30);  // the pause button is there from the start
  ASSERT_FALSE(window.empty()) << "no window appeared: " << slurp(dir_.path / "game.log");
  const json start = readTick(1);
  ASSERT_FALSE(start.is_discarded());
  EXPECT_EQ(start.at("timeScale"), 1.0);

  // A phone held upright: no logic frames, so no new tick dumps while it stays so.
  xdo({"windowsize", window, "540", "960"});
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the resize arrives
  const int held = ticks();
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
