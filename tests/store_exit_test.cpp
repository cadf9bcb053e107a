// Every exit saves: whatever goes wrong at the end of a run (a text that is not UTF-8 in the state
// a recording digests, a data directory named in another encoding, a recording that cannot be
// written, a closed terminal), the store is committed and the recording replays; a store too
// large to read back is never written, and a final save that fails fails the run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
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

// A recording that cannot be written (a full disk) once made the exit dump silently skipped.
TEST_F(ExitSaves, AFailedRecordingSaysSoAndTheDumpAndStoreAreStillWritten) {
  const GameRun r = run(at("data"), "store set CoinsAmount int 7\nframes 40\n",
                        "--record /dev/full --dump '" + at("end.json") + "'");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
  EXPECT_NE(fileBytes(at("end.json")).find("\"frame\": 40"), std::string::npos) << "no dump";
  EXPECT_NE(fileBytes(at("data/prefs.json")).find("CoinsAmount"), std::string::npos);
}

// A store over 1 MiB was written, then refused at the next start, and the coins went with it.
// Now the write is refused with a message, the last good file stays, and the run fails (its
// last changes are not saved).
TEST_F(ExitSaves, AStoreTooLargeToReadIsNeverWrittenAndTheLastGoodFileStays) {
  ASSERT_EQ(run(at("data"), "store set CoinsAmount int 42\n").code, 0);
  const std::string good = fileBytes(at("data/prefs.json"));
  const GameRun big = run(at("data"), "store set Big text " + std::string(1100000, 'b') +
                                          "\nstore set CoinsAmount int 43\nframes 30\n");
  EXPECT_EQ(big.code, 1) << big.err.substr(0, 300);
  EXPECT_NE(big.err.find("more than the 1048576 a store file may hold"), std::string::npos)
      << big.err.substr(0, 300);
  EXPECT_NE(big.err.find("could not be saved"), std::string::npos) << big.err.substr(0, 300);
  EXPECT_EQ(fileBytes(at("data/prefs.json")), good);
  const GameRun next =
      runGame("--headless --content " + HandRecording::content() +
              " --scene Small --frames 0 --dump - --data-dir '" + at("data") + "'");
  EXPECT_NE(next.out.find(R"("CoinsAmount":{"type":"int","value":42})"), std::string::npos)
      << next.err;
}

// The terminal closing (SIGHUP) ended the run at once: 12 of 20 runs lost the last values set
// and the exit dump. It now ends the run as SIGTERM does.
TEST_F(ExitSaves, AClosedTerminalEndsTheRunAsSigtermDoes) {
  writeBytes(at("script.txt"),
             "store set CoinsAmount int 42\nframes 2\necho running\nframes 10000000\n");
  testing_support::ChildProcess game;
  ASSERT_TRUE(game.start(
      {EMBER_BINARY, "--headless", "--content", HandRecording::content(), "--scene", "Small",
       "--data-dir", at("data"), "--script", at("script.txt"), "--dump", at("end.json")},
      at("err.txt")));
  std::vector<testing_support::ChildProcess::Line> lines;
  const auto start = std::chrono::steady_clock::now();
  while (lines.empty() && game.read(lines, std::chrono::milliseconds(100)) &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
  }
  ASSERT_FALSE(lines.empty()) << fileBytes(at("err.txt"));
  game.kill(SIGHUP);
  while (game.read(lines, std::chrono::milliseconds(100))) {
  }
  const int status = game.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(fileBytes(at("end.json")).find("\"frame\""), std::string::npos) << "no exit dump";
  EXPECT_NE(fileBytes(at("data/prefs.json")).find("CoinsAmount"), std::string::npos);
}

// --realtime was silently ignored with --autoplay: the bot now plays at 60 frames a second too.
TEST_F(ExitSaves, TheBotHonoursRealtime) {
  const auto start = std::chrono::steady_clock::now();
  const GameRun r = runGame(
      "--headless --autoplay --scene Level1 --frames 45 --realtime "
      "--data-dir '" +
      at("data") + "'");
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.code, 3) << r.err;  // unfinished: the frame limit came first
  EXPECT_GE(took, 0.7);           // 45 frames at 60 a second
}

}  // namespace
