// --record and --replay through the real binary: the bot's runs through an earth level, the stone
// boss stage and a fire level replay headless to the same final dump and result; a scripted
// session on other content replays with that content and is refused without it; a file cut short,
// one of a newer format version and one that is no recording are refused with one line and exit 2;
// --replay-partial plays a cut file up to its last whole frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct GameRun {
  int code = -1;
  std::string out, err;
};

// Runs the game with `args`, standard output and errors apart.
GameRun game(const std::string& args) {
  static int serial = 0;
  const std::string errFile =
      (fs::path(::testing::TempDir()) /
       ("replay-err-" + std::to_string(getpid()) + "-" + std::to_string(++serial)))
          .string();
  const std::string cmd = std::string(EMBER_BINARY) + " " + args + " 2>" + errFile;
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.out += buf;
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(errFile);
  r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  fs::remove(errFile);
  return r;
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's "Name/0"
    dir_ = fs::path(::testing::TempDir()) / ("replay-cli-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  static json read(const std::string& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
  }
  std::string bytes(const std::string& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& file, const std::string& b) const {
    std::ofstream(file, std::ios::binary) << b;
  }
  static void expectOneLine(const GameRun& r) {
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A short recorded session on the test content: keys, a click, a slider, store and time scale.
  std::string recordSmall(const std::string& name) {
    const std::string script = at(name + ".txt"), rec = at(name + ".rec");
    write(script,
          "key down right\nframes 10\nclick Play\nslider Volume 0.75\nframes 50\n"
          "store set Name text a b\ntimescale 0.5\nframes 45\nkey up right\nframes 5\n");
    const GameRun r =
        game("--headless --content " + std::string(EMBER_TEST_DIR) +
             "/fixtures/content --scene Small --data-dir " + at("data") + " --script " + script +
             " --record " + rec + " --dump " + at(name + ".json"));
    EXPECT_EQ(r.code, 0) << r.err;
    return rec;
  }

  fs::path dir_;
};

class BotReplay : public Replay, public ::testing::WithParamInterface<const char*> {};

TEST_P(BotReplay, ToTheSameFinalState) {
  const std::string scene = GetParam(), rec = at(scene + ".rec");
  const GameRun played = game("--headless --autoplay --scene " + scene + " --data-dir " +
                              at("data") + " --record " + rec + " --dump " + at("played.json"));
  ASSERT_NE(played.code, 2) << played.err;
  const GameRun again = game("--headless --replay " + rec + " --dump " + at("again.json"));
  EXPECT_EQ(again.code, played.code) << again.err;
  EXPECT_EQ(again.out, played.out) << "the bot's result line";
  const json a = read(at("played.json")), b = read(at("again.json"));
  ASSERT_FALSE(a.is_discarded() || b.is_discarded());
  EXPECT_EQ(b["frame"], a["frame"]);
  EXPECT_GT(a["frame"].get<long>(), 1000);
  for (auto it = a.begin(); it != a.end(); ++it)
    EXPECT_TRUE(b[it.key()] == it.value()) << "the dumps differ in '" << it.key() << "'";
  EXPECT_LT(fs::file_size(rec), 8u * 1024) << "a level's run is a few KB";
}

// An earth level, the stone boss stage and a fire level. The bot is slow under the sanitizers:
// there a sample (tools/replay_check.sh replays the rest across the builds).
#if defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(Levels, BotReplay, ::testing::Values("Level1", "Level29"),
                         [](const auto& i) { return std::string(i.param); });
#else
INSTANTIATE_TEST_SUITE_P(Levels, BotReplay, ::testing::Values("Level1", "Level29", "Fire14"),
                         [](const auto& i) { return std::string(i.param); });
#endif

TEST_F(Replay, ASessionOnOtherContentReplaysWithItAndIsRefusedWithoutIt) {
  const std::string rec = recordSmall("small");
  const GameRun again = game("--headless --content " + std::string(EMBER_TEST_DIR) +
                             "/fixtures/content --replay " + rec + " --dump " + at("again.json"));
  EXPECT_EQ(again.code, 0) << again.err;
  const json a = read(at("small.json")), b = read(at("again.json"));
  EXPECT_TRUE(a == b) << "the dumps differ";
  EXPECT_EQ(b["frame"], 110);
  EXPECT_EQ(b["store"]["Name"]["value"], "a b");

  const GameRun other = game("--headless --replay " + rec);
  expectOneLine(other);
  EXPECT_NE(other.err.find("other content"), std::string::npos) << other.err;
}

TEST_F(Replay, CutNewerAndForeignFilesAreRefusedWithOneLine) {
  const std::string rec = recordSmall("small");
  const std::string content = " --content " + std::string(EMBER_TEST_DIR) + "/fixtures/content";
  const std::string whole = bytes(rec);

  write(at("cut.rec"), whole.substr(0, whole.size() - 20));
  const GameRun cut = game("--headless" + content + " --replay " + at("cut.rec"));
  expectOneLine(cut);
  EXPECT_NE(cut.err.find("--replay-partial"), std::string::npos) << cut.err;
  // Asked for, it plays up to its last whole frame: the last mark (every 30 frames) before the cut.
  const GameRun partial = game("--headless" + content + " --replay " + at("cut.rec") +
                               " --replay-partial --dump " + at("partial.json"));
  EXPECT_EQ(partial.code, 0) << partial.err;
  EXPECT_EQ(read(at("partial.json"))["frame"], 90);

  std::string newer = whole;
  newer[8] = 9;  // the format version, right after "EMBERREC"
  write(at("newer.rec"), newer);
  const GameRun v = game("--headless" + content + " --replay " + at("newer.rec"));
  expectOneLine(v);
  EXPECT_NE(v.err.find("version 9"), std::string::npos) << v.err;

  write(at("dump.rec"), "{\"frame\": 3}\n");
  expectOneLine(game("--headless --replay " + at("dump.rec")));
  expectOneLine(game("--headless --replay " + at("missing.rec")));

  // The recording brings its own scene, seed and store.
  EXPECT_EQ(game("--headless --replay " + rec + " --scene Level1").code, 2);
}

}  // namespace
