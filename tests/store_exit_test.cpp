// Every exit saves: whatever goes wrong at the end of a run (a text that is not UTF-8 in the state
// a recording digests, a data directory named in another encoding), the store is committed and
// the recording replays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fileBytes;
using testing_support::GameRun;
using testing_support::HandRecording;
using testing_support::runGame;
using testing_support::writeBytes;

class ExitSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("exit-saves-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  // A scripted run of the test scene with a data dir, recorded.
  GameRun run(const std::string& dataDir, const std::string& script, const std::string& more = "") {
    writeBytes(at("script.txt"), script);
    return runGame("--headless --content " + HandRecording::content() +
                   " --scene Small --data-dir '" + dataDir + "' --script '" + at("script.txt") +
                   "' " + more);
  }
  GameRun replay(const std::string& rec) {
    return runGame("--headless --content " + HandRecording::content() + " --replay '" + rec + "'");
  }

  fs::path dir_;
};

// The reproductions: a store text that is not UTF-8 with --record aborted at the end (exit 134)
// and left only a temporary file; so did a data dir whose name is Latin-1 once a store notice
// named it (the log is in the digest), losing the run's unlock every time.
TEST_F(ExitSaves, TextsAndDataDirsThatAreNotUtf8SaveAndReplay) {
  const std::string latin1Dir = at("jos\xe9");
  fs::create_directories(latin1Dir);
  writeBytes(latin1Dir + "/prefs.json", "{ not a store");  // kept aside, with a notice naming it
  const struct {
    std::string dataDir, script, key, saved;
  } cases[] = {
      {at("data"), "store set K text caf\xe9\nframes 3\n", "K", "caf\xef\xbf\xbd"},
      {latin1Dir, "store set Level2 int 1\nframes 3\n", "Level2", "\"value\": 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string rec = at(c.key + ".rec");
    const GameRun r = run(c.dataDir, c.script, "--record '" + rec + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string store = fileBytes(c.dataDir + "/prefs.json");
    EXPECT_NE(store.find("\"" + c.key + "\""), std::string::npos) << store;
    EXPECT_NE(store.find(c.saved), std::string::npos) << store;
    for (const auto& e : fs::directory_iterator(c.dataDir))
      EXPECT_NE(e.path().extension(), ".tmp") << "a temporary file was left: " << e.path();
    const GameRun again = replay(rec);
    EXPECT_EQ(again.code, 0) << again.err;
  }
}

}  // namespace
