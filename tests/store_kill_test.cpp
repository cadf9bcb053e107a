// The real game killed with SIGKILL at random moments while it gains coins and unlocks levels
// (a phone's OS kill, a crash): every store state older than 1.5 s at the kill must be in the
// file, the file must always parse and hold exactly one state the game had, and a restart
// continues from it.
//
// The game runs headless in real time (--realtime) with a script that makes state k (coins k,
// a level unlocked every third state, a level result, the chest time, the music volume) and then
// echoes "s k"; the time the test reads that line is no earlier than the state was made, so a
// state's age at the kill is never overstated. Several copies run side by side, each on its own
// data directory. EMBER_STORE_KILLS sets the number of kills (tools/store_kill_soak.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "engine/store/PrefsFile.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using Clock = ChildProcess::Clock;
using State = std::map<std::string, ember::Prefs::Value>;

constexpr double kDurableAfter = 1.5;  // seconds: older states must survive a kill
constexpr double kLatestKill = 4.0;    // seconds after the start
constexpr int kStatesPerRun = 120;     // 3 frames each: 6 s, longer than any run lives
constexpr int kLanes = 5;

// A sample in the suite (about 5 s); CI's soak (tools/store_kill_soak.sh) kills 1000 times.
constexpr int kDefaultKills = 15;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int resultLevel(int k) {
  return 1 + (k - 1) % 28;
}  // the level whose result state k sets
int lastUnlocked(int k) {
  return std::min(50, 1 + k / 3);
}
std::string volumeText(int k) {
  return std::to_string(k % 11 / 10) + "." + std::to_string(k % 11 % 10);
}

// The store after states 1 .. k.
State stateOf(int k) {
  State s;
  if (k <= 0) return s;
  s["CoinsAmount"] = k;
  for (int n = 2; n <= lastUnlocked(k); ++n) s["Level" + std::to_string(n)] = 1;
  for (int j = std::max(1, k - 27); j <= k; ++j)
    s["Level" + std::to_string(resultLevel(j)) + "_lifeScoreCount"] = 1 + j % 3;
  s["LastRewardOpen"] = std::to_string(static_cast<uint64_t>(k) * 1000003u);
  s["BgmVolume"] = std::stof(volumeText(k));
  return s;
}

// Script lines that turn state k - 1 into state k, then tell the test.
void writeState(std::ostream& out, int k) {
  out << "store set CoinsAmount int " << k << "\n";
  if (k % 3 == 0 && lastUnlocked(k) == 1 + k / 3 && lastUnlocked(k) >= 2)
    out << "store set Level" << lastUnlocked(k) << " int 1\n";
  out << "store set Level" << resultLevel(k) << "_lifeScoreCount int " << 1 + k % 3 << "\n";
  out << "store set LastRewardOpen text " << static_cast<uint64_t>(k) * 1000003u << "\n";
  out << "store set BgmVolume float " << volumeText(k) << "\n";
  out << "echo s " << k << "\n";
}

bool sameState(const State& a, const State& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [k, v] : a) {
    auto it = b.find(k);
    if (it == b.end() || it->second.index() != v.index()) return false;
    if (auto* f = std::get_if<float>(&v)) {
      if (std::memcmp(f, &std::get<float>(it->second), sizeof(float)) != 0) return false;
    } else if (v != it->second) {
      return false;
    }
  }
  return true;
}

struct Lane {
  fs::path dir, script, errors;
  int base = 0;  // the state on disk when the run started
  std::unique_ptr<ChildProcess> game;
  Clock::time_point killAt;
  std::vector<ChildProcess::Line> lines;
};

struct Figures {
  int kills = 0, statesLost = 0, runsEndedEarly = 0;
  double oldestUnsaved = 0;  // seconds: the oldest state not yet in the file at a kill
};

class StoreKill : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("ember_kill_" + std::to_string(::getpid()));
    fs::remove_all(root_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }

  std::vector<std::string> gameArgs(const Lane& l, bool withScript) const {
    std::vector<std::string> a = {
        EMBER_BINARY, "--headless", "--content",  std::string(EMBER_TEST_DIR) + "/fixtures/content",
        "--scene",    "Small",      "--data-dir", l.dir.string()};
    if (withScript) a.insert(a.end(), {"--realtime", "--script", l.script.string()});
    return a;
  }

  void start(Lane& l, std::mt19937& rng) {
    {
      std::ofstream out(l.script);
      for (int k = l.base + 1; k <= l.base + kStatesPerRun; ++k) {
        writeState(out, k);
        out << "frames 3\n";
        // Scene loads are commit points (they hand over and go on); rare enough that the
        // states between them rely on the store's own rhythm.
        if (k % 50 == 0) out << "load " << (k % 100 ? "Other" : "Small") << "\n";
      }
    }
    l.lines.clear();
    l.game = std::make_unique<ChildProcess>();
    ASSERT_TRUE(l.game->start(gameArgs(l, true), l.errors.string()));
    std::uniform_real_distribution<double> when(0, kLatestKill);
    l.killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(when(rng)));
  }

  // The store file as the game left it; false (with a failure) when it does not parse.
  bool readState(const Lane& l, State& s, int& coins) {
    s.clear();
    coins = 0;
    const fs::path file = l.dir / ember::prefsfile::kFileName;
    if (!fs::exists(file)) return true;
    ember::prefsfile::Entries e;
    std::string why;
    EXPECT_TRUE(ember::prefsfile::parse(slurp(file), e, why)) << file << ": " << why;
    if (!why.empty()) return false;
    for (auto& [k, v] : e) s[k] = v;
    if (auto it = s.find("CoinsAmount");
        it != s.end() && std::holds_alternative<int32_t>(it->second))
      coins = std::get<int32_t>(it->second);
    return true;
  }

  void killAndCheck(Lane& l, Figures& f) {
    const auto killedAt = Clock::now();
    l.game->kill(SIGKILL);
    while (l.game->read(l.lines, std::chrono::milliseconds(100))) {
    }
    const int status = l.game->wait();
    l.game.reset();
    if (!WIFSIGNALED(status))
      ++f.runsEndedEarly;  // not a kill: ended before its moment
    else
      ++f.kills;

    int required = l.base, newest = l.base;
    std::map<int, Clock::time_point> arrived;
    for (const auto& line : l.lines) {
      int k = 0;
      if (std::sscanf(line.text.c_str(), "s %d", &k) != 1) continue;
      arrived[k] = line.at;
      newest = std::max(newest, k);
      if (std::chrono::duration<double>(killedAt - line.at).count() > kDurableAfter)
        required = std::max(required, k);
    }
    State s;
    int c = 0;
    if (!readState(l, s, c)) return;
    SCOPED_TRACE(l.dir.string() + ": run from state " + std::to_string(l.base) + ", newest " +
                 std::to_string(newest) + ", on disk " + std::to_string(c));
    EXPECT_TRUE(sameState(s, stateOf(c))) << "the file holds no state the game had";
    EXPECT_LE(c, newest + 1) << "a state from the future";
    EXPECT_GE(c, l.base) << "progress from an earlier run was lost";
    if (c < required) {
      ADD_FAILURE() << "states " << c + 1 << " .. " << required << " were older than "
                    << kDurableAfter << " s at the kill and are lost";
      f.statesLost += required - c;
    }
    if (auto it = arrived.find(c + 1); it != arrived.end())
      f.oldestUnsaved =
          std::max(f.oldestUnsaved, std::chrono::duration<double>(killedAt - it->second).count());
    const std::string errors = slurp(l.errors);
    EXPECT_EQ(errors.find("prefs:"), std::string::npos) << "the store complained: " << errors;
    for (auto& d : fs::directory_iterator(l.dir))
      EXPECT_EQ(d.path().filename().string().find(".bad-"), std::string::npos)
          << "a store file was kept aside: " << d.path();
    l.base = c;
  }

  fs::path root_;
};

TEST_F(StoreKill, EveryStateOlderThanOneAndAHalfSecondsSurvivesSigkill) {
  int kills = kDefaultKills;
  if (const char* env = std::getenv("EMBER_STORE_KILLS")) kills = std::max(1, std::atoi(env));
  unsigned seed = std::random_device{}();
  if (const char* env = std::getenv("EMBER_STORE_KILL_SEED")) seed = std::strtoul(env, nullptr, 10);
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 rng(seed);

  std::vector<Lane> lanes(kLanes);
  for (int i = 0; i < kLanes; ++i) {
    Lane& l = lanes[i];
    l.dir = root_ / ("data" + std::to_string(i));
    l.script = root_ / ("script" + std::to_string(i) + ".txt");
    l.errors = root_ / ("stderr" + std::to_string(i) + ".txt");
    fs::create_directories(l.dir);
  }
  Figures f;
  int started = 0;
  while (f.kills + f.runsEndedEarly < kills && !HasFailure()) {
    bool running = false;
    for (Lane& l : lanes) {
      if (!l.game && started < kills) {
        start(l, rng);
        ++started;
      }
      if (!l.game) continue;
      running = true;
      l.game->read(l.lines, std::chrono::milliseconds(1));
      if (Clock::now() >= l.killAt) killAndCheck(l, f);
    }
    if (!running) break;
  }
  for (Lane& l : lanes)
    if (l.game) killAndCheck(l, f);

  // A normal start after all that: the state is there, and no leftovers remain.
  for (Lane& l : lanes) {
    ChildProcess game;
    auto args = gameArgs(l, false);
    args.insert(args.end(), {"--frames", "2"});
    ASSERT_TRUE(game.start(args, l.errors.string()));
    std::vector<ChildProcess::Line> out;
    while (game.read(out, std::chrono::milliseconds(1000))) {
    }
    const int status = game.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(l.errors);
    State s;
    int c = 0;
    ASSERT_TRUE(readState(l, s, c));
    EXPECT_EQ(c, l.base);
    for (auto& d : fs::directory_iterator(l.dir))
      EXPECT_FALSE(ember::prefsfile::isTempName(d.path().filename().string())) << d.path();
  }

  std::printf(
      "store kill test: %d kills (seed %u), %d states lost, oldest unsaved state at a "
      "kill %.0f ms, %d runs ended before their kill\n",
      f.kills, seed, f.statesLost, f.oldestUnsaved * 1000, f.runsEndedEarly);
  EXPECT_EQ(f.runsEndedEarly, 0);
  EXPECT_EQ(f.statesLost, 0);
  EXPECT_GE(f.kills, kills);
}

}  // namespace
