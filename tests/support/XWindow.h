// A real window for end-to-end tests: child processes that die with the test, scratch
// directories, an X server of its own (Xvfb) and a fixture that drives it with X's own keyboard
// and mouse (xdotool). Tests skip when Xvfb or xdotool is missing.
#pragma once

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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline std::string onPath(const std::string& prog) {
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

inline std::string slurp(const fs::path& p) {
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
// run side by side never share one. Its screen is kept in a file (-fbdir), so that a test can see
// what the game presented.
class XServer {
 public:
  bool start(const fs::path& dir, std::string& why) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return why = "no pipe", false;
    screenFile_ = dir / "Xvfb_screen0";
    const bool ok = proc_.start({onPath("Xvfb"), "-displayfd", "3", "-screen", "0", "1600x900x24",
                                 "-fbdir", dir.string(), "-nolisten", "tcp", "-noreset"},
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

  // The screen's pixel at (x, y) as 0xRRGGBB, read from the framebuffer file (an X window dump:
  // big-endian header, colour table, then the rows); -1 outside the screen or when unreadable.
  long pixel(int x, int y) const {
    std::ifstream in(screenFile_, std::ios::binary);
    uint32_t h[25] = {};
    for (uint32_t& v : h) {
      unsigned char b[4] = {};
      in.read(reinterpret_cast<char*>(b), 4);
      v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    }
    // Fields by position: 0 header size, 4 width, 5 height, 7 byte order, 11 bits per pixel,
    // 12 bytes per line, 14..16 red, green and blue masks, 19 colours (12 bytes each).
    if (!in || h[11] != 32 || x < 0 || y < 0 || uint32_t(x) >= h[4] || uint32_t(y) >= h[5])
      return -1;
    in.seekg(std::streamoff(h[0]) + std::streamoff(h[19]) * 12 + std::streamoff(y) * h[12] +
             std::streamoff(x) * 4);
    unsigned char b[4] = {};
    if (!in.read(reinterpret_cast<char*>(b), 4)) return -1;
    const uint32_t v =
        h[7] == 0 ? uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0]
                  : uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    auto channel = [&](uint32_t mask) {
      if (mask == 0) return 0u;
      return (v & mask) / (mask & (~mask + 1)) & 0xffu;  // shifted down by the mask's lowest bit
    };
    return long(channel(h[14])) << 16 | long(channel(h[15])) << 8 | long(channel(h[16]));
  }

  std::string display;

 private:
  Child proc_;
  fs::path screenFile_;
};

// Xvfb started for the test, the game's environment pointed at it.
class XWindowTest : public ::testing::Test {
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

  // For the tests that open the window in this process: the same environment as a child's.
  void useGameEnvironment() const {
    for (const std::string& e : env_) {
      const size_t eq = e.find('=');
      ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
  }

  // The game's periodic dumps (`dump` in its script, as tick_N.json in the test's directory).
  fs::path tick(int n) const { return dir_.path / ("tick_" + std::to_string(n) + ".json"); }
  // The newest tick dump begun so far (0: none).
  int ticks() const {
    int n = 0;
    while (fs::exists(tick(n + 1))) ++n;
    return n;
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

  // The game's window once it has appeared (empty if it does not).
  std::string gameWindow() {
    std::string window;
    waitFor([&] {
      std::stringstream ids(xdo({"search", "--name", "^Emberstone$"}));
      ids >> window;
      if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      return !window.empty();
    });
    return window;
  }
  // The window's size in pixels (0 x 0 when unknown).
  std::pair<float, float> windowSize(const std::string& window) {
    const Geometry g = geometry(window);
    return {g.w, g.h};
  }
  // The window's place on the screen and its size, in pixels (all 0 when unknown).
  struct Geometry {
    float x = 0, y = 0, w = 0, h = 0;
  };
  Geometry geometry(const std::string& window) {
    std::stringstream geo(xdo({"getwindowgeometry", "--shell", window}));
    Geometry g;
    for (std::string line; std::getline(geo, line);) {
      const size_t eq = line.find('=');
      if (eq == std::string::npos || eq + 1 >= line.size()) continue;
      const std::string key = line.substr(0, eq);
      const float v = std::strtof(line.c_str() + eq + 1, nullptr);
      if (key == "X") g.x = v;
      if (key == "Y") g.y = v;
      if (key == "WIDTH") g.w = v;
      if (key == "HEIGHT") g.h = v;
    }
    return g;
  }
  // The pixel at (x, y) of the window as placed by `g`, as 0xRRGGBB (-1: unknown).
  long windowPixel(const Geometry& g, int x, int y) const {
    return x_.pixel(static_cast<int>(g.x) + x, static_cast<int>(g.y) + y);
  }

  TempDir dir_;
  XServer x_;
  Child game_;
  std::vector<std::string> env_;
  Clock::time_point deadline_ = Clock::now() + std::chrono::seconds(50);
};

}  // namespace testing_support
