// The game binary's command line as a user meets it: --help, the bot's refusals and limits, the
// bot's picture, a termination signal that still saves, and a window that cannot be made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

using Ran = testing_support::CommandResult;

// Runs a shell command line (the binary is $EMBER); output and errors joined.
Ran shell(const std::string& line) {
  return testing_support::runCommand("EMBER='" + std::string(EMBER_BINARY) + "'; " + line +
                                     " 2>&1");
}

std::string scratch(const char* name) {
  const fs::path d =
      fs::path(::testing::TempDir()) / (std::string(name) + "-" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d.string();
}

TEST(CommandLineHelp, DescribesEveryOptionOfTheUsageTheScriptCommandsAndTheControls) {
  const Ran help = shell("$EMBER --help");
  ASSERT_EQ(help.code, 0);
  // The short usage printed after a bad option names the options; --help describes each.
  const Ran bad = shell("$EMBER --no-such-option");
  EXPECT_EQ(bad.code, 2);
  std::vector<std::string> options;
  for (size_t at = bad.out.find("--"); at != std::string::npos; at = bad.out.find("--", at + 2)) {
    const size_t end = bad.out.find_first_of(" ]|\n", at);
    const std::string opt = bad.out.substr(at, end - at);
    if (opt != "--no-such-option'") options.push_back(opt);
  }
  EXPECT_GE(options.size(), 12u) << bad.out;
  for (const auto& o : options) {
    const size_t at = help.out.find("\n  " + o);
    ASSERT_NE(at, std::string::npos) << o << " is not described";
    EXPECT_TRUE(std::string(" ,").find(help.out[at + 3 + o.size()]) != std::string::npos) << o;
  }
  for (const char* text :
       {"finger down|move|up ID X Y", "hover OBJ", "background", "echo TEXT", "dump FILE|-",
        "PATH#N", "exit 0 when finished, 3 when not", "14400", "Controls:", "F throws", "Gamepad"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

struct AutoplayCase {
  const char* args;
  int code;
  const char* says;
};
void PrintTo(const AutoplayCase& c, std::ostream* os) {
  *os << c.args;
}

class Autoplay : public ::testing::TestWithParam<AutoplayCase> {};

TEST_P(Autoplay, SaysWhatHappenedAndExitsWithItsCode) {
  const Ran r = shell("$EMBER --headless --data-dir " + scratch("autoplay") + " --autoplay " +
                      GetParam().args);
  EXPECT_EQ(r.code, GetParam().code) << r.out;
  EXPECT_NE(r.out.find(GetParam().says), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Autoplay,
    ::testing::Values(AutoplayCase{"--scene Main", 2, "'Main' is not one (it has no ninja)"},
                      AutoplayCase{"--scene SelectLevelEarth", 2, "--autoplay plays a level"},
                      // --frames is the bot's limit: a level not over by then is "unfinished".
                      AutoplayCase{"--scene Level1 --frames 120", 3,
                                   "Level1 unfinished lives=3 frames=120\n"},
                      // Either way of playing; anything else is refused.
                      AutoplayCase{"--bot keys --scene Level1 --frames 60", 3,
                                   "Level1 unfinished lives=3 frames=60\n"},
                      AutoplayCase{"--bot touch --scene Level1 --frames 60", 3,
                                   "Level1 unfinished lives=3 frames=60\n"},
                      AutoplayCase{"--bot mouse --scene Level1", 2,
                                   "--bot takes touch or keys, not 'mouse'"}),
    [](const auto& i) { return testing_support::caseName(i.param.args); });

TEST(Autoplay, ScreenshotIsThePictureAtTheLevelsEnd) {
  const std::string dir = scratch("autoplay-shot");
  const Ran r = shell(
      "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy $EMBER --headless "
      "--data-dir " +
      dir +
      "/data --autoplay --scene Level1 --size 320x180 "
      "--screenshot " +
      dir + "/end.png --dump " + dir + "/end.json");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("Level1 finished"), std::string::npos) << r.out;
  ASSERT_TRUE(fs::exists(dir + "/end.png"));
  EXPECT_GT(fs::file_size(dir + "/end.png"), 1000u);
  // Drawn after the bot's last frame, which the dump shows.
  std::ifstream in(dir + "/end.json");
  const auto dump = nlohmann::json::parse(in);
  bool resultShown = false;
  for (auto& o : dump["objects"]) resultShown |= o["name"] == "ResultScreen" && o["active"] == true;
  EXPECT_TRUE(resultShown);
}

// A child process with its standard output on a pipe.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      std::vector<char*> av;
      for (auto& a : argv) av.push_back(const_cast<char*>(a.c_str()));
      av.push_back(nullptr);
      execv(av[0], av.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  // Reads standard output until `text` has come (true) or `seconds` have passed.
  bool waitFor(const std::string& text, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (seen_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buf[256];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      seen_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  void signal(int sig) { kill(pid_, sig); }
  // Waits up to `seconds` for the end; the wait status, or -1 when still running.
  int wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      usleep(5000);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string seen_;
};

TEST(Termination, SigtermEndsARunPromptlyWithItsDumpAndTheStoreSaved) {
  const std::string dir = scratch("sigterm");
  {
    std::ofstream(dir + "/script.txt") << "store set CoinsAmount int 42\n"
                                          "frames 60\n"
                                          "echo running\n"
                                          "frames 10000000\n";
  }
  // A scene where nothing else writes the store (a level's coins would add to the balance).
  const std::string content = std::string(EMBER_TEST_DIR) + "/fixtures/content";
  Child game({EMBER_BINARY, "--headless", "--content", content, "--scene", "Small", "--data-dir",
              dir + "/data", "--script", dir + "/script.txt", "--dump", dir + "/end.json"});
  ASSERT_TRUE(game.waitFor("running\n", 20));
  const auto sent = std::chrono::steady_clock::now();
  game.signal(SIGTERM);
  const int status = game.wait(10);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  ASSERT_NE(status, -1) << "still running 10 s after SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The rest of the script would run for minutes. Prompt means seconds, not a tight figure: a
  // sanitizer build's leak check at exit alone takes a second on a busy machine.
  EXPECT_LT(took, 5.0);
  std::ifstream in(dir + "/end.json");
  const auto dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << "no exit dump";
  EXPECT_GE(dump["frame"].get<long>(), 60);
  // The store file has the run's change.
  const Ran again = shell("$EMBER --headless --frames 0 --content " + content +
                          " --scene Small --data-dir " + dir + "/data --dump - 2>/dev/null");
  EXPECT_NE(again.out.find(R"("CoinsAmount":{"type":"int","value":42})"), std::string::npos)
      << again.out.substr(0, 400);
}

struct NoWindowCase {
  const char* env;
  const char* says;
};
void PrintTo(const NoWindowCase& c, std::ostream* os) {
  *os << c.env;
}

class NoWindow : public ::testing::TestWithParam<NoWindowCase> {};

// Never a game running invisibly: one line that says why, and a non-zero exit.
TEST_P(NoWindow, FailsLoudlyWithOneLine) {
  // Sanitizer builds: SDL's video start leaves D-Bus allocations at exit that the leak checker
  // reports (a system library's); the game's own leaks are checked by the headless runs.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string noLeakCheck =
      "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
  const std::string data = scratch("nowindow");
  const Ran r = shell(std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + noLeakCheck +
                      GetParam().env + " SDL_AUDIODRIVER=dummy timeout 20 $EMBER --data-dir " +
                      data + " --frames 5");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find(GetParam().says), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  // The content loads while the window is looked for; the first scene and its session only
  // once there is one.
  EXPECT_FALSE(fs::exists(data + "/recordings")) << "a session was kept for a run that never was";
}

INSTANTIATE_TEST_SUITE_P(Table, NoWindow,
                         ::testing::Values(
                             // No X server there: SDL would fall back to drawing nowhere.
                             NoWindowCase{"DISPLAY=:9731", "DISPLAY=:9731"},
                             NoWindowCase{"DISPLAY=:9731 SDL_VIDEODRIVER=offscreen",
                                          "'offscreen' shows no window"}),
                         [](const auto& i) { return testing_support::caseName(i.param.env); });

}  // namespace
