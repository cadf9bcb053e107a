#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty data directory, removed afterwards.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    root_ =
        fs::path(::testing::TempDir()) / ("ember_prefs_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    dir_ = (root_ / "data").string();
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string file() const { return dir_ + "/prefs.json"; }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
  }

  fs::path root_;
  std::string dir_;
};

bool sameValue(const Prefs::Value& a, const Prefs::Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

TEST_F(PrefsTest, TypedValuesDefaultsAndWrongTypeInMemory) {
  Prefs p("");
  EXPECT_EQ(p.path(), "");
  p.setInt("CoinsAmount", -7);
  p.setFloat("BgmVolume", 0.25f);
  p.setString("LastRewardOpen", "638000000000000000");

  EXPECT_EQ(p.getInt("CoinsAmount", 5), -7);
  EXPECT_EQ(p.getFloat("BgmVolume", 9), 0.25f);
  EXPECT_EQ(p.getString("LastRewardOpen", "x"), "638000000000000000");

  // Absent keys, keys differing only in case, and keys holding another type read the default.
  EXPECT_EQ(p.getInt("Level2", 3), 3);
  EXPECT_EQ(p.getInt("coinsamount", 4), 4);
  EXPECT_EQ(p.getInt("BgmVolume", 11), 11);
  EXPECT_EQ(p.getInt("LastRewardOpen", 12), 12);
  EXPECT_EQ(p.getFloat("CoinsAmount", 1.5f), 1.5f);
  EXPECT_EQ(p.getString("CoinsAmount", "def"), "def");
  EXPECT_EQ(p.getString("Nope"), "");

  for (const char* k : {"CoinsAmount", "BgmVolume", "LastRewardOpen"})
    EXPECT_TRUE(p.hasKey(k)) << k;
  EXPECT_FALSE(p.hasKey("coinsAmount"));

  // A write replaces the value and its type.
  p.setString("CoinsAmount", "three");
  EXPECT_EQ(p.getInt("CoinsAmount", 0), 0);
  EXPECT_EQ(p.getString("CoinsAmount"), "three");

  auto e = p.entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].first, "BgmVolume");
  EXPECT_EQ(e[1].first, "CoinsAmount");
  EXPECT_EQ(e[2].first, "LastRewardOpen");

  p.deleteAll();
  EXPECT_TRUE(p.entries().empty());
  EXPECT_FALSE(p.hasKey("BgmVolume"));
  EXPECT_EQ(p.getFloat("BgmVolume"), 0.0f);
  p.commit();  // memory only: nothing to wait for
  EXPECT_EQ(p.filesWritten(), 0u);
}

TEST_F(PrefsTest, RoundTripsEveryTypeExactlyThroughTheFile) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::pair<std::string, Prefs::Value>> cases = {
      {"IntMin", std::numeric_limits<int32_t>::min()},
      {"IntMax", std::numeric_limits<int32_t>::max()},
      {"IntNeg", -1},
      {"IntZero", 0},
      {"F.tenth", 0.1f},
      {"F.third", 1.0f / 3.0f},
      {"F.negZero", -0.0f},
      {"F.max", std::numeric_limits<float>::max()},
      {"F.lowest", std::numeric_limits<float>::lowest()},
      {"F.denorm", std::numeric_limits<float>::denorm_min()},
      {"F.min", std::numeric_limits<float>::min()},
      {"F.big", 16777217.0f},
      {"F.inf", inf},
      {"F.ninf", -inf},
      {"F.nan", std::numeric_limits<float>::quiet_NaN()},
      {"T.empty", std::string()},
      {"T.quotes", std::string("say \"hi\" \\ back\\slash\n\ttab")},
      {"T.unicode", std::string("忍者 — ñ 🔥")},
      {"T.control", std::string("a\x01z", 3)},
      {"T.digits", std::string("638512345678901234")},
      // Keys are game text, never paths.
      {"../../escape", 1},
      {"kunci dengan spasi/dan garis", 2},
      {"", 3},
  };
  {
    Prefs p(dir_);
    EXPECT_EQ(p.path(), file());
    for (const auto& [k, v] : cases) {
      if (auto* i = std::get_if<int32_t>(&v)) p.setInt(k, *i);
      if (auto* f = std::get_if<float>(&v)) p.setFloat(k, *f);
      if (auto* s = std::get_if<std::string>(&v)) p.setString(k, *s);
    }
    p.commit();
    EXPECT_EQ(p.filesWritten(), 1u);
  }
  Log log;
  Prefs q(dir_, &log);
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
  for (const auto& [k, v] : cases) {
    auto all = q.entries();
    auto it = std::find_if(all.begin(), all.end(), [&](auto& e) { return e.first == k; });
    ASSERT_NE(it, all.end()) << "key '" << k << "' lost";
    EXPECT_TRUE(sameValue(it->second, v)) << "key '" << k << "' changed";
  }
  EXPECT_EQ(q.entries().size(), cases.size());
  // Only the store file lives in the directory: no key made a file of its own.
  std::vector<std::string> names;
  for (auto& d : fs::recursive_directory_iterator(root_)) names.push_back(d.path().filename());
  EXPECT_EQ(names, std::vector<std::string>({"data", "prefs.json"}));

  // The file is readable JSON with the types spelled out and short floats.
  auto doc = nlohmann::json::parse(slurp(file()));
  EXPECT_EQ(doc["version"], 1);
  EXPECT_EQ(doc["entries"]["IntNeg"], nlohmann::json({{"type", "int"}, {"value", -1}}));
  EXPECT_EQ(doc["entries"]["F.tenth"]["type"], "float");
  EXPECT_NE(slurp(file()).find("\"value\": 0.1\n"), std::string::npos);
}

TEST_F(PrefsTest, DirectoryAndFileAreTheUsersOnly) {
  dir_ = (root_ / "a" / "b").string();  // parents missing too
  Prefs p(dir_);
  p.setInt("Level2", 1);
  p.commit();
  EXPECT_EQ(modeOf(dir_), 0700u);
  EXPECT_EQ(modeOf((root_ / "a").string()), 0700u);
  EXPECT_EQ(modeOf(file()), 0600u);
  // A store file copied in with a wider mode is replaced by one that is not.
  ::chmod(file().c_str(), 0644);
  p.setInt("Level2", 0);
  p.commit();
  EXPECT_EQ(modeOf(file()), 0600u);
}

TEST_F(PrefsTest, SaveWithNothingChangedWritesNothing) {
  Prefs p(dir_);
  p.save();
  p.commit();
  EXPECT_EQ(p.filesWritten(), 0u) << "an untouched store writes no file";
  EXPECT_FALSE(fs::exists(file()));

  p.setInt("CoinsAmount", 3);
  p.setFloat("BgmVolume", 0.5f);
  p.commit();
  EXPECT_EQ(p.filesWritten(), 1u);
  for (int i = 0; i < 100; ++i) {
    // What the coin panel and the audio manager do every frame: write the same values, save.
    p.setInt("CoinsAmount", 3);
    p.setFloat("BgmVolume", 0.5f);
    p.save();
  }
  p.commit();
  EXPECT_EQ(p.filesWritten(), 1u);

  p.setFloat("BgmVolume", -0.0f);  // 0.5 -> -0.0 is a change; -0.0 -> 0.0 is one too
  p.commit();
  p.setFloat("BgmVolume", 0.0f);
  p.commit();
  EXPECT_EQ(p.filesWritten(), 3u);

  p.deleteAll();
  p.commit();
  p.deleteAll();  // already empty
  p.commit();
  EXPECT_EQ(p.filesWritten(), 4u);
  Prefs q(dir_);
  EXPECT_TRUE(q.entries().empty());
}

TEST_F(PrefsTest, SavesFasterThanTheDiskAreCoalesced) {
  constexpr int kSaves = 2000;
  uint64_t written = 0;
  {
    Prefs p(dir_);
    for (int i = 0; i < kSaves; ++i) {
      p.setFloat("SfxVolume", static_cast<float>(i) / kSaves);  // a slider being dragged
      p.setInt("Frame", i);
      p.save();
    }
    p.commit();
    written = p.filesWritten();
  }
  EXPECT_GE(written, 1u);
  EXPECT_LT(written, kSaves / 4u) << "every save wrote its own file";
  Prefs q(dir_);
  EXPECT_EQ(q.getInt("Frame", -1), kSaves - 1);
  EXPECT_EQ(q.getFloat("SfxVolume", -1), static_cast<float>(kSaves - 1) / kSaves);
}

TEST_F(PrefsTest, DestructorCommitsUnsavedWrites) {
  {
    Prefs p(dir_);
    p.setString("LastRewardOpen", "42");  // no save follows
  }
  Prefs q(dir_);
  EXPECT_EQ(q.getString("LastRewardOpen"), "42");
}

TEST_F(PrefsTest, CrashBeforeTheRenameLeavesTheOldStateReadable) {
  {
    Prefs p(dir_);
    p.setInt("CoinsAmount", 10);
    p.commit();
    p.simulateCrashBeforeRename(true);
    p.setInt("CoinsAmount", 99);
    p.setInt("KunaiSold", 1);
    p.commit();
    EXPECT_EQ(p.filesWritten(), 1u);
    EXPECT_TRUE(fs::exists(dir_ + "/prefs.json.tmp")) << "the crash leaves its temporary file";
  }
  Log log;
  Prefs q(dir_, &log);
  EXPECT_EQ(q.getInt("CoinsAmount"), 10);
  EXPECT_FALSE(q.hasKey("KunaiSold"));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(fs::exists(dir_ + "/prefs.json.tmp")) << "the leftover is cleared at start";
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndTheStoreStartsFresh) {
  const std::string head = R"({"format": "emberstone-prefs", "version": 1, "entries": )";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", head + R"({"CoinsAmount": {"type": "int", "val)"},
      {"empty file", ""},
      {"not json", "coins=3\n"},
      {"array", "[1, 2, 3]"},
      {"no format marker", R"({"version": 1, "entries": {}})"},
      {"newer version", R"({"format": "emberstone-prefs", "version": 2, "entries": {}})"},
      {"entries not an object", head + "[]}"},
      {"unknown type", head + R"({"A": {"type": "bool", "value": true}}})"},
      {"int as text", head + R"({"A": {"type": "int", "value": "3"}}})"},
      {"int beyond 32 bits", head + R"({"A": {"type": "int", "value": 3000000000}}})"},
      {"fraction as int", head + R"({"A": {"type": "int", "value": 1.5}}})"},
      {"float beyond 32 bits", head + R"({"A": {"type": "float", "value": 1e300}}})"},
      {"text as number", head + R"({"A": {"type": "text", "value": 5}}})"},
      {"no value", head + R"({"A": {"type": "int"}}})"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    fs::remove_all(root_);
    writeFile(file(), text);
    Log log;
    {
      Prefs p(dir_, &log);
      EXPECT_TRUE(p.entries().empty());
      ASSERT_EQ(log.lines().size(), 1u);
      const std::string& msg = log.lines()[0];
      EXPECT_NE(msg.find(file()), std::string::npos) << msg;
      EXPECT_NE(msg.find("kept it aside as " + file() + ".bad-1"), std::string::npos) << msg;
      EXPECT_EQ(slurp(file() + ".bad-1"), text);
      EXPECT_FALSE(fs::exists(file()));
      p.setInt("CoinsAmount", 1);
    }
    Prefs q(dir_);
    EXPECT_EQ(q.getInt("CoinsAmount"), 1) << "the fresh store saves normally";
  }
}

TEST_F(PrefsTest, EarlierBadFilesAreNeverReplaced) {
  writeFile(file() + ".bad-1", "first");
  writeFile(file() + ".bad-2", "second");
  writeFile(file(), "{third");
  Log log;
  Prefs p(dir_, &log);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(".bad-3"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(slurp(file() + ".bad-1"), "first");
  EXPECT_EQ(slurp(file() + ".bad-2"), "second");
  EXPECT_EQ(slurp(file() + ".bad-3"), "{third");
}

TEST_F(PrefsTest, FailedWriteIsLoggedAndRetriedByTheNextCommit) {
  Log log;
  Prefs p(dir_, &log);
  // A directory where the temporary file goes makes every write fail.
  fs::create_directories(dir_ + "/prefs.json.tmp");
  p.setInt("CoinsAmount", 5);
  p.commit();
  EXPECT_EQ(p.filesWritten(), 0u);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("could not save " + file()), std::string::npos) << log.lines()[0];

  fs::remove_all(dir_ + "/prefs.json.tmp");
  p.commit();  // nothing changed since, but the state is not on disk yet
  EXPECT_EQ(p.filesWritten(), 1u);
  Prefs q(dir_);
  EXPECT_EQ(q.getInt("CoinsAmount"), 5);
}

TEST_F(PrefsTest, UnusableDirectoryLeavesAWorkingMemoryStore) {
  writeFile((root_ / "plainfile").string(), "x");
  dir_ = (root_ / "plainfile" / "data").string();
  Log log;
  Prefs p(dir_, &log);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("will not be saved"), std::string::npos) << log.lines()[0];
  p.setInt("Level2", 1);
  p.commit();
  EXPECT_EQ(p.getInt("Level2"), 1);
  EXPECT_EQ(p.filesWritten(), 0u);
}

}  // namespace
}  // namespace ember
