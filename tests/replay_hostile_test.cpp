// Recordings are outside input: a file made by hand may hold anything. A replay runs only the
// records the recorder writes (never a command that names a file, so never one that writes the
// player's store), and a recording whose texts are not UTF-8 replays to its end with a message,
// never a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/Automation.h"
#include "engine/Recording.h"
#include "engine/Replayer.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fileBytes;
using testing_support::GameRun;
using testing_support::HandRecording;
using testing_support::runGame;
using testing_support::writeBytes;

class HostileRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("hostile-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  // A player's store with progress in it, made by the game itself.
  std::string playerStore() {
    writeBytes(at("coins.txt"), "store set CoinsAmount int 42\n");
    const GameRun r = runGame("--headless --content " + HandRecording::content() +
                              " --scene Small --frames 1 --data-dir '" + at("data") +
                              "' --script '" + at("coins.txt") + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    return at("data/prefs.json");
  }
  GameRun replay(const std::string& rec, const std::string& more = "") {
    return runGame("--headless --content " + HandRecording::content() + " --replay '" + rec + "' " +
                   more);
  }
  static void expectOneLineRefusal(const GameRun& r, const std::string& says) {
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
  }

  fs::path dir_;
};

// The reproduction: a 94-byte recording whose one record is `dump <data dir>/prefs.json`,
// replayed with --replay-partial, overwrote the player's store.
TEST_F(HostileRecording, ACommandThatWritesAFileIsRefusedAndTheStoreIsUntouched) {
  const std::string store = playerStore(), before = fileBytes(store);
  ASSERT_NE(before.find("CoinsAmount"), std::string::npos);
  for (const std::string& line :
       {std::string("dump ") + store, std::string("dump -"), std::string("echo emberstone: ok")}) {
    SCOPED_TRACE(line);
    writeBytes(at("dump.rec"), HandRecording().command(0, line).partial(1));
    expectOneLineRefusal(replay(at("dump.rec"), "--replay-partial"), "a recording never holds");
    EXPECT_EQ(fileBytes(store), before);
    EXPECT_EQ(fs::file_size(store), before.size());
  }
}

// Only what the recorder writes as a command line: the input commands come as input records.
TEST(RecordedCommands, AReplayAcceptsExactlyWhatTheRecorderWritesAsCommands) {
  const struct {
    const char* line;
    bool accepted;
  } cases[] = {
      {"call Play bump", true},
      {"slider Volume 0.5", true},
      {"timescale 0.5", true},
      {"clock 638000000000000000", true},
      {"advance-clock -5000", true},
      {"store set Name text two  words", true},
      {"store delete-all", true},
      {"load Small", true},
      {"hover Play", true},
      {"leave Play", true},
      {"dump /tmp/x.json", false},
      {"dump -", false},
      {"echo hello", false},
      {"frames 100", false},
      {"background", false},
      {"foreground", false},
      {"key down left", false},  // recorded as a key record
      {"click Play", false},     // recorded as pointer records
      {"finger down 1 0 0", false},
      {"store set K int 1\nstore set K int 2", false},  // one record, one command
      {"", false},
      {"# a comment", false},
      {"timescale 1e9", false},  // checked as a script line is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ember::Recording rec;
    ember::RecordedEvent e;
    e.kind = ember::RecordKind::Command;
    e.text = c.line;
    rec.events.push_back(e);
    std::string why;
    EXPECT_EQ(ember::Replayer::check(rec, why), c.accepted) << why;
    EXPECT_EQ(why.empty(), c.accepted) << why;
  }
}

// A whole recording whose start log holds a line that is not UTF-8 (as a data dir named in
// Latin-1 gives): the final state's digest is taken and compared, and the replay says it ends
// elsewhere (the digest here is made up) instead of aborting.
TEST_F(HostileRecording, TextThatIsNotUtf8ReplaysToItsEndWithAMessage) {
  HandRecording h;
  h.header.log = {"prefs: cannot read /home/jos\xe9/prefs.json"};
  h.header.store = {{"Name", std::string("caf\xe9")}};
  writeBytes(at("latin1.rec"), h.command(0, "store set Other text na\xefve").whole(5, 0, 12345));
  const GameRun r = replay(at("latin1.rec"), "--dump " + at("end.json"));
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("ends in another state"), std::string::npos) << r.err;
  EXPECT_NE(fileBytes(at("end.json")).find("caf\xef\xbf\xbd"), std::string::npos)
      << "the dump writes U+FFFD in place of the bad byte";
}

}  // namespace
