// The game binary run to its end from a test, standard output and errors apart, and recordings
// made by hand (as an attacker or a damaged disk would make them) for the replay's tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/replay/ContentHash.h"
#include "engine/replay/Recording.h"
#include "support/RunCommand.h"

namespace testing_support {

struct GameRun {
  int code = -1;  // -1: killed by a signal
  std::string out, err;
};

// Runs `$EMBER ARGS` through the shell (ARGS is shell text: quote file names), with `env`
// ("NAME=value ...") before it.
inline GameRun runGame(const std::string& args, const std::string& env = "") {
  static int serial = 0;
  const std::string errFile =
      (std::filesystem::path(::testing::TempDir()) /
       ("game-err-" + std::to_string(::getpid()) + "-" + std::to_string(++serial)))
          .string();
  const CommandResult r =
      runCommand(env + " " + EMBER_BINARY + " " + args + " 2>'" + errFile + "'");
  GameRun g;
  g.code = r.code;
  g.out = r.out;
  std::ifstream e(errFile, std::ios::binary);
  g.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  std::filesystem::remove(errFile);
  return g;
}

inline std::string fileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A recording written record by record for the test content (tests/fixtures/content, scene
// "Small"): what a file made by hand can hold.
class HandRecording {
 public:
  static std::string content() { return std::string(EMBER_TEST_DIR) + "/fixtures/content"; }

  HandRecording() {
    std::string error;
    EXPECT_TRUE(ember::contentHash(content(), header.contentHash, error)) << error;
    header.startScene = "Small";
    header.screen.width = 1280, header.screen.height = 720;
  }
  // Records after the header; the header is written by the first one.
  HandRecording& command(uint64_t frame, const std::string& line) {
    ember::RecordedEvent e;
    e.kind = ember::RecordKind::Command;
    e.frame = frame;
    e.text = line;
    return event(e);
  }
  HandRecording& event(const ember::RecordedEvent& e) {
    begin();
    w_.event(e);
    return *this;
  }
  // The file cut short after a mark at `frames` (--replay-partial plays it).
  std::string partial(uint64_t frames) {
    begin();
    w_.mark(frames);
    return w_.bytes();
  }
  // The file with its end record.
  std::string whole(uint64_t frames, int exitCode = 0, uint64_t digest = 0,
                    const std::string& result = "") {
    begin();
    w_.mark(frames);
    w_.end({frames, exitCode, digest, result});
    return w_.bytes();
  }

  ember::RecordingHeader header;

 private:
  void begin() {
    if (!begun_) w_.beginFile(header);
    begun_ = true;
  }
  ember::RecordWriter w_;
  bool begun_ = false;
};

}  // namespace testing_support
