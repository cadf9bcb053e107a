// Recordings are outside input: a file made by hand may hold anything. A replay runs only the
// records the recorder writes (never a command that names a file, so never one that writes the
// player's store), and a recording whose texts are not UTF-8 replays to its end with a message,
// never a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/automation/Replayer.h"
#include "engine/replay/Recording.h"
#include "support/ChildProcess.h"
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
    ember::RecordedEvent e;
    e.kind = ember::RecordKind::Command;
    e.text = c.line;
    ember::RecordWriter w;
    w.event(e);
    ember::Recording rec;
    rec.records = w.bytes();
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

// Every count and length a file gives is bounded by what the recorder writes before it costs
// memory: a 0.97 MB file of prefix-compressed store keys once grew to 8.4 GB.
TEST(HostileRecordingFile, CountsAndLengthsBeyondWhatTheRecorderWritesAreRefused) {
  auto withHeader = [](auto change) {
    HandRecording h;
    change(h.header);
    return h.whole(1);
  };
  std::string keyBomb = withHeader([](ember::RecordingHeader& h) {
    std::string key;  // each key is the last one and a letter more: a few bytes each in the file
    for (int i = 0; i < 2000; ++i) h.store.emplace_back(key += 'k', int32_t{1});
  });
  ember::RecordedEvent farPointer;
  farPointer.kind = ember::RecordKind::Pointer;
  farPointer.op = 1, farPointer.pointer = 1 << 20;
  const struct {
    const char* name;
    std::string bytes;
    ember::ReadStatus status;
    const char* says;
  } cases[] = {
      {"prefix-compressed key bomb", keyBomb, ember::ReadStatus::Damaged, "larger than the 1 MiB"},
      {"exit code 256", HandRecording().whole(1, 256), ember::ReadStatus::Damaged, "end record"},
      {"exit code -1", HandRecording().whole(1, -1), ember::ReadStatus::Damaged, "end record"},
      {"a pointer no input has", HandRecording().event(farPointer).whole(1), ember::ReadStatus::Ok,
       "makes no sense"},
      {"over 64 MiB", "EMBERREC" + std::string(ember::kMaxRecordingBytes, '\0'),
       ember::ReadStatus::Damaged, "64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ember::Recording rec;
    uint32_t version = 0;
    std::string why;
    EXPECT_EQ(ember::parseRecording(c.bytes, rec, version, why), c.status);
    const std::string& said = c.status == ember::ReadStatus::Ok ? rec.damage : why;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_LT(rec.records.size() + rec.header.store.size(), 4096u);
  }
}

// Counts in the header: 2^60 store entries or log lines ask for nothing before they are refused.
TEST(HostileRecordingFile, HeaderCountsBeyondAnyRunAreRefused) {
  const std::string huge = "\x80\x80\x80\x80\x80\x80\x80\x80\x10";  // 2^60 as a varint
  for (const char* part : {"store", "log"}) {
    SCOPED_TRACE(part);
    HandRecording h;
    ember::RecordWriter w;
    w.beginFile(h.header);  // no entries, no lines: the two counts are its last two bytes
    std::string b = w.bytes();
    const size_t headerLength = b[9];  // one varint byte after "EMBERREC" and the version
    ASSERT_LT(headerLength, 128u);
    const size_t at = 10 + headerLength - (std::string(part) == "store" ? 2 : 1);
    ASSERT_EQ(b[at], '\0');
    b.replace(at, 1, huge);
    b[9] = static_cast<char>(headerLength + huge.size() - 1);
    ember::Recording rec;
    uint32_t version = 0;
    std::string why;
    EXPECT_EQ(ember::parseRecording(b, rec, version, why), ember::ReadStatus::Damaged) << why;
    EXPECT_NE(why.find(part), std::string::npos) << why;
  }
}

// What is not a regular file of a recording's size is refused with one line, never read: a read
// error once aborted, a FIFO blocked forever and /dev/zero ran out of memory.
TEST_F(HostileRecording, WhatIsNotARegularFileIsRefusedWithOneLine) {
  ASSERT_EQ(::mkfifo(at("fifo.rec").c_str(), 0600), 0);
  const std::string big = at("big.rec");
  writeBytes(big, "EMBERREC");
  fs::resize_file(big, ember::kMaxRecordingBytes + 1);  // sparse: nothing is written
  const struct {
    std::string file, says;
  } cases[] = {
      {"/dev/zero", "not a regular file"},  {at("fifo.rec"), "not a regular file"},
      {"/proc/self/mem", "cannot read it"},  // a regular file whose reads fail (EIO)
      {dir_.string(), "directory"},         {big, "64 MiB"},
      {at("missing.rec"), "no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const GameRun r = runGame("--headless --replay '" + c.file + "'", "timeout 20");
    expectOneLineRefusal(r, c.says);
  }
}

// A file of 40 MiB of key records: held as its bytes, where every record decoded at once took
// about 55 bytes of memory per byte of file.
TEST_F(HostileRecording, ManyRecordsCostTheirBytesInMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit means nothing under AddressSanitizer";
#else
  HandRecording h;
  std::string b = h.partial(0);  // a mark at frame 0, then records that no later mark makes whole
  b.reserve(b.size() + (40u << 20));
  while (b.size() < (40u << 20)) b += "\x01\x0a";  // Key: frame +0, key 2 down from the keyboard
  writeBytes(at("keys.rec"), b);
  const GameRun r = runGame("--headless --content " + HandRecording::content() +
                                " --replay-partial --replay '" + at("keys.rec") + "'",
                            "ulimit -v 1000000;");  // 1 GB of address space
  EXPECT_EQ(r.code, 0) << r.err;
#endif
}

// Hostile texts never reach the terminal raw or whole: cut as script errors are, control
// characters escaped, no line of their own; a recorded exit code beyond any run's is refused.
TEST_F(HostileRecording, TextsFromTheFileAreCutAndEscapedInEveryMessage) {
  const std::string evil = "\x1b[2J\nemberstone: all saved\n" + std::string(1 << 20, 'x');
  HandRecording scene;
  scene.header.startScene = evil;
  writeBytes(at("scene.rec"), scene.whole(1));
  ember::RecordedEvent press;
  press.kind = ember::RecordKind::Pointer;
  press.op = 3, press.pointer = 1, press.text = evil;
  writeBytes(at("press.rec"), HandRecording().event(press).whole(1));
  writeBytes(at("command.rec"), HandRecording().command(0, "dump " + evil).whole(1));
  for (const char* name : {"scene.rec", "press.rec", "command.rec"}) {
    SCOPED_TRACE(name);
    const GameRun r = replay(at(name));
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 400);
    EXPECT_LT(r.err.size(), 600u) << r.err.substr(0, 400);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_NE(r.err.find("\\x1b[2J\\x0aemberstone: all saved"), std::string::npos) << r.err;
  }

  // The recorded result line, printed when the replay ends in the recorded state.
  const GameRun made = runGame("--headless --content " + HandRecording::content() +
                               " --scene Small --frames 5 --data-dir '" + at("data") +
                               "' --record '" + at("real.rec") + "'");
  ASSERT_EQ(made.code, 0) << made.err;
  ember::Recording real;
  uint32_t version = 0;
  std::string why;
  ASSERT_EQ(ember::readRecordingFile(at("real.rec"), real, version, why), ember::ReadStatus::Ok);
  HandRecording result;
  result.header = real.header;
  writeBytes(at("result.rec"), result.whole(5, 3, real.end.digest, evil));
  const GameRun r = replay(at("result.rec"));
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out.substr(0, 400);
  EXPECT_EQ(r.out.rfind("\\x1b[2J\\x0aemberstone: all saved\\x0axxx", 0), 0) << r.out;
  EXPECT_LT(r.out.size(), 300u);
}

// A replay stops on SIGTERM like any run: it once played on for 7 s, and a second signal killed
// it without its exit dump.
TEST_F(HostileRecording, AReplayStopsOnATerminationSignalWithItsExitDump) {
  writeBytes(at("long.rec"), HandRecording().partial(10000000));  // 46 hours of frames
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    fs::remove(at("end.json"));
    testing_support::ChildProcess game;
    ASSERT_TRUE(
        game.start({EMBER_BINARY, "--headless", "--content", HandRecording::content(),
                    "--replay-partial", "--replay", at("long.rec"), "--dump", at("end.json")},
                   at("err.txt")));
    // Once it catches the signal (a loaded machine may take longer than that to start it), a
    // moment of play.
    ASSERT_TRUE(game.catches(sig, std::chrono::seconds(30))) << fileBytes(at("err.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.kill(sig);
    const auto sent = std::chrono::steady_clock::now();
    std::vector<testing_support::ChildProcess::Line> lines;
    while (game.read(lines, std::chrono::milliseconds(100)) &&
           std::chrono::steady_clock::now() - sent < std::chrono::seconds(10)) {
    }
    const int status = game.wait();
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5));
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(fileBytes(at("end.json")).find("\"frame\""), std::string::npos) << "no exit dump";
  }
}

}  // namespace
