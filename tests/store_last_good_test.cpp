// The last good copy: after a store file reads whole at start, the game keeps a copy of it
// (prefs.json.bak, through the same temporary file, fsync and rename) and goes back to it, with a
// message, when the store file cannot be read, instead of a fresh store. The checksum in the file
// tells a store changed outside the game from one it wrote: a hand-edited store still loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/base/Notices.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsFile.h"

namespace {

namespace fs = std::filesystem;
using ember::Notices;
using ember::Prefs;

class LastGood : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("last-good-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const char* name) const { return (dir_ / name).string(); }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // A run of the game on the directory: what it reads, and what it said about it.
  struct Run {
    int coins = -1;
    std::string said;
  };
  Run start(int setCoins = -1) {
    Notices notices;
    notices.setEcho(false);
    Run r;
    {
      Prefs p(dir_.string(), &notices);
      r.coins = p.getInt("CoinsAmount", -1);
      if (setCoins >= 0) p.setInt("CoinsAmount", setCoins);
    }
    for (const auto& n : notices.list()) r.said += n.text + "\n";
    return r;
  }

  fs::path dir_;
};

TEST_F(LastGood, AStoreReadWholeIsKeptAsTheLastGoodCopy) {
  start(42);
  EXPECT_FALSE(fs::exists(at("prefs.json.bak"))) << "nothing was read at this start";
  EXPECT_EQ(start().said, "");
  EXPECT_EQ(slurp(at("prefs.json.bak")), slurp(at("prefs.json")));
  EXPECT_NE(slurp(at("prefs.json")).find("\"checksum\""), std::string::npos);
}

// What the store file may have become since the last start, and where the game starts from.
TEST_F(LastGood, AFileThatCannotBeReadFallsBackToTheLastGoodCopy) {
  const struct {
    const char* name;
    std::function<void(const std::string& file)> damage;
    int coins;           // what the next start reads
    const char* says;    // in its message
    bool keepsLastGood;  // the copy is still the one from before
  } cases[] = {
      {"torn in half", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) / 2); }, 42,
       "went back to the last good copy", true},
      {"emptied", [](const std::string& f) { fs::resize_file(f, 0); }, 42,
       "went back to the last good copy", true},
      {"a directory in its place",
       [](const std::string& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       42, "started from the last good copy", true},
      {"edited by hand",
       [](const std::string& f) {
         std::string t = slurp(f);
         t.replace(t.find("42"), 2, "99");
         put(f, t);
       },
       99, "changed outside the game", true},
      {"an older build's file (no checksum)",
       [](const std::string& f) {
         std::string t = slurp(f);
         const size_t at = t.find("\"checksum\"");
         t.erase(at, t.find('\n', at) - at + 1);
         put(f, t);
       },
       42, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    start(42);
    start();  // reads it whole: the last good copy
    const std::string copy = slurp(at("prefs.json.bak"));
    ASSERT_NE(copy.find("42"), std::string::npos);
    c.damage(at("prefs.json"));
    const Run r = start();
    EXPECT_EQ(r.coins, c.coins);
    if (*c.says) {
      EXPECT_NE(r.said.find(c.says), std::string::npos) << r.said;
    } else {
      EXPECT_EQ(r.said, "");
    }
    if (c.keepsLastGood) {
      EXPECT_EQ(slurp(at("prefs.json.bak")), copy);
    }
    if (!fs::is_directory(at("prefs.json"))) {
      EXPECT_EQ(start().coins, c.coins) << "the store file is whole again";
    }
  }
}

TEST_F(LastGood, WithNoGoodCopyEitherTheStoreStartsFresh) {
  fs::create_directories(dir_);
  put(at("prefs.json"), "{ torn");
  put(at("prefs.json.bak"), "{ torn too");
  const Run r = start();
  EXPECT_EQ(r.coins, -1);
  EXPECT_NE(r.said.find("started a fresh store"), std::string::npos) << r.said;
}

}  // namespace
