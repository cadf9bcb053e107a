// The store across real processes of the game: two copies on one data directory, and where the
// disk waits happen (strace: never on the frame thread).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/store/PrefsFile.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class StoreProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ =
        fs::path(::testing::TempDir()) / ("ember_store_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    dir_ = root_ / "data";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }

  std::vector<std::string> game(const std::string& script, const std::string& name,
                                std::vector<std::string> more = {}) const {
    const fs::path file = root_ / (name + ".txt");
    std::ofstream(file) << script;
    std::vector<std::string> a = {
        EMBER_BINARY, "--headless", "--content",  std::string(EMBER_TEST_DIR) + "/fixtures/content",
        "--scene",    "Small",      "--data-dir", dir_.string(),
        "--script",   file.string()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  // Runs to the end; its output lines, its exit code in `code`.
  static std::vector<ChildProcess::Line> finish(ChildProcess& p, int& code) {
    std::vector<ChildProcess::Line> out;
    while (p.read(out, std::chrono::seconds(30))) {
    }
    const int status = p.wait();
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  }
  ember::prefsfile::Entries onDisk() const {
    ember::prefsfile::Entries e;
    std::string why;
    EXPECT_TRUE(ember::prefsfile::parse(slurp(dir_ / "prefs.json"), e, why)) << why;
    return e;
  }
  int diskInt(const std::string& key) const {
    for (const auto& [k, v] : onDisk())
      if (k == key && std::holds_alternative<int32_t>(v)) return std::get<int32_t>(v);
    return -1;
  }

  fs::path root_, dir_;
};

TEST_F(StoreProcess, SecondCopyOnTheDataDirectoryRunsMemoryOnlyAndSaysSoOnce) {
  // Progress from an earlier run, which both copies must see.
  std::ofstream(dir_ / "prefs.json") << R"({"format": "emberstone-prefs", "version": 1, )"
                                        R"("entries": {"Level7": {"type": "int", "value": 1}}})";
  // The first copy gains coins for about 2 s of real time.
  std::string first = "echo started\n";
  for (int k = 1; k <= 40; ++k)
    first += "store set CoinsAmount int " + std::to_string(k) + "\nframes 3\n";
  first += "echo done\n";
  ChildProcess a;
  ASSERT_TRUE(a.start(game(first, "first", {"--realtime"}), (root_ / "first.err").string()));
  std::vector<ChildProcess::Line> aOut;
  while (aOut.empty() && a.read(aOut, std::chrono::seconds(30))) {
  }
  ASSERT_FALSE(aOut.empty()) << slurp(root_ / "first.err");

  // The second starts while the first runs, writes, loads a scene (a commit point) and exits.
  const fs::path dump = root_ / "second.json";
  ChildProcess b;
  ASSERT_TRUE(b.start(game("store set CoinsAmount int 999999\nstore set Intruder int 1\n"
                           "frames 30\nload Other\nframes 30\n",
                           "second", {"--dump", dump.string()}),
                      (root_ / "second.err").string()));
  int code = 0;
  finish(b, code);
  EXPECT_EQ(code, 0);
  const std::string bErr = slurp(root_ / "second.err");
  EXPECT_EQ(count(bErr, "another copy of the game is using " + dir_.string() +
                            "; this run's progress will not be saved"),
            1u)
      << bErr;
  const auto state = nlohmann::json::parse(slurp(dump));
  EXPECT_EQ(state["store"]["Level7"]["value"], 1) << "the second copy reads the progress";
  EXPECT_EQ(state["store"]["CoinsAmount"]["value"], 999999) << "and plays with it in memory";

  const auto aMore = finish(a, code);
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(aMore.empty());
  EXPECT_EQ(aMore.back().text, "done");
  EXPECT_EQ(slurp(root_ / "first.err"), "") << "the first copy had nothing to complain of";
  EXPECT_EQ(diskInt("CoinsAmount"), 40);
  EXPECT_EQ(diskInt("Level7"), 1);
  EXPECT_EQ(diskInt("Intruder"), -1) << "the second copy wrote the file";
  for (auto& d : fs::directory_iterator(dir_))
    EXPECT_TRUE(d.path().filename() == "prefs.json" || d.path().filename() == "prefs.json.bak")
        << "left behind: " << d.path();

  // Once the first has gone, the next copy owns the directory again.
  ChildProcess c;
  ASSERT_TRUE(c.start(game("store set Later int 2\n", "third"), (root_ / "third.err").string()));
  finish(c, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(slurp(root_ / "third.err"), "");
  EXPECT_EQ(diskInt("Later"), 2);
}

std::string onPath(const std::string& prog) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string d; std::getline(dirs, d, ':');)
    if (!d.empty() && ::access((fs::path(d) / prog).c_str(), X_OK) == 0)
      return (fs::path(d) / prog).string();
  return {};
}

// One system call of a thread, from an strace -f -tt -T line (or the pair of lines of a call
// that another thread's output interrupted).
struct Syscall {
  std::string tid, name, text;
  double start = 0, end = 0;  // seconds since midnight
};

std::vector<Syscall> readTrace(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Syscall> calls;
  std::map<std::string, Syscall> unfinished;  // by thread
  for (std::string line; std::getline(in, line);) {
    std::istringstream ls(line);
    std::string tid, clock;
    ls >> tid >> clock;
    int h = 0, m = 0;
    double sec = 0;
    if (std::sscanf(clock.c_str(), "%d:%d:%lf", &h, &m, &sec) != 3) continue;
    const double t = h * 3600.0 + m * 60 + sec;
    std::string rest;
    std::getline(ls, rest);
    rest.erase(0, rest.find_first_not_of(' '));
    double took = 0;
    if (auto lt = rest.rfind('<'); lt != std::string::npos)
      std::sscanf(rest.c_str() + lt, "<%lf>", &took);
    if (rest.rfind("<... ", 0) == 0) {  // "<... futex resumed>) = 0 <0.005>"
      auto it = unfinished.find(tid);
      if (it == unfinished.end()) continue;
      it->second.end = t;
      calls.push_back(it->second);
      unfinished.erase(it);
      continue;
    }
    Syscall c{tid, rest.substr(0, rest.find('(')), rest, t, t + took};
    if (rest.find("<unfinished ...>") != std::string::npos)
      unfinished[tid] = c;
    else
      calls.push_back(c);
  }
  return calls;
}

// Scene loads with changes in between, then exit: every flush of the run is the writer
// thread's, and the frame thread never waits while one is under way until the run ends (going
// to the background and exit are the only places where it may).
TEST_F(StoreProcess, FrameThreadNeverWaitsForTheDisk) {
  const std::string strace = onPath("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  std::string script;
  for (int i = 0; i < 8; ++i)
    script += "store set CoinsAmount int " + std::to_string(i) + "\nload " +
              (i % 2 ? "Small" : "Other") + "\nframes 6\n";
  script += "echo end-of-script\n";
  // The loads come 0.1 s of real time apart (--realtime), so the writer is flushing while later
  // ones happen, and has flushed before the script ends: a run in which it never did is a
  // writer that does not write.
  {
    const fs::path trace = root_ / "trace.txt";
    auto args = game(script, "loads", {"--realtime"});
    args.insert(args.begin(), {strace, "-f", "-qq", "-tt", "-T", "-o", trace.string(), "-e",
                               "trace=execve,write,futex,fsync,fdatasync,syncfs,sync_file_range"});
    ChildProcess p;
    // LeakSanitizer stops the world with ptrace, which strace holds.
    ASSERT_TRUE(p.start(args, (root_ / "loads.err").string(), {"ASAN_OPTIONS=detect_leaks=0"}));
    int code = 0;
    finish(p, code);
    const std::string err = slurp(root_ / "loads.err");
    if (code != 0 && err.find("ptrace") != std::string::npos)
      GTEST_SKIP() << "strace cannot trace here: " << err;
    ASSERT_EQ(code, 0) << err;

    const auto calls = readTrace(trace);
    std::string mainThread;
    double scriptEnd = 0;
    std::vector<double> flushesDone;
    for (const auto& c : calls) {
      if (mainThread.empty() && c.name == "execve" &&
          c.text.find("\"" EMBER_BINARY "\"") != std::string::npos)
        mainThread = c.tid;
      if (c.tid == mainThread && c.name == "write" &&
          c.text.find("end-of-script") != std::string::npos)
        scriptEnd = c.start;
      if (c.name.find("sync") != std::string::npos) {
        EXPECT_NE(c.tid, mainThread) << "a flush on the frame thread: " << c.text;
        flushesDone.push_back(c.end);
      }
    }
    ASSERT_FALSE(mainThread.empty()) << slurp(trace);
    ASSERT_GT(scriptEnd, 0) << "no end of script in the trace";
    const auto during = std::count_if(flushesDone.begin(), flushesDone.end(),
                                      [&](double f) { return f < scriptEnd; });
    ASSERT_GT(during, 0) << "the writer never flushed before the script's end";
    for (const auto& c : calls) {
      if (c.tid != mainThread || c.name != "futex" ||
          c.text.find("FUTEX_WAIT") == std::string::npos || c.start >= scriptEnd)
        continue;
      for (double f : flushesDone)
        EXPECT_FALSE(c.start < f && f < c.end)
            << "the frame thread waited while the writer flushed: " << c.text;
    }
  }
}

}  // namespace
