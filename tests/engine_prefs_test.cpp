/*
 * Tests the preference store against real files. The fixture gives a test a fresh directory. A
 * test typically sets values on a store, forces them out with commit, destruction or autosave, and
 * then checks what a second store or a direct parse of the JSON file reads back. Because one store
 * at a time can hold a directory for writing, tests that reopen it as a saving store first let the
 * earlier one go out of scope. Failure cases plant bad files, blocked names or permissions and
 * check the posted notice as well as the bytes left on disk. The last test swaps in a counting
 * writer to show that engine frames hand changes over without waiting.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Notices.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/PrefsWriter.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty data directory, removed afterwards.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together form the directory name, so test processes running
    // at the same time do not share one. Names of parameterised tests contain slashes, which would
    // otherwise become extra directory levels.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    root_ =
        fs::path(::testing::TempDir()) / ("ember_prefs_" + std::to_string(::getpid()) + "_" + name);
    // Clears what a crashed run with the same process id may have left. dir_ is named but not
    // created here: a test either lets the store create it or goes through writeFile, which makes
    // the parents.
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
  // What the store said, one text per problem.
  std::vector<std::string> said() const {
    std::vector<std::string> out;
    for (const auto& n : notices_.list()) out.push_back(n.text);
    return out;
  }
  // The store file as another program would read it (a second store here would be memory-only).
  prefsfile::Entries onDisk() const {
    // A parse failure is recorded but does not stop the test, so a caller then goes on with
    // whatever entries were parsed.
    prefsfile::Entries e;
    std::string why;
    EXPECT_TRUE(prefsfile::parse(slurp(file()), e, why)) << why;
    return e;
  }
  // Returns -1 both when the key is absent and when it holds another type, so tests should store
  // values other than -1 to keep the result unambiguous.
  int32_t diskInt(const std::string& key) const {
    for (const auto& [k, v] : onDisk())
      if (k == key && std::holds_alternative<int32_t>(v)) return std::get<int32_t>(v);
    return -1;
  }
  // dir_ must exist, since directory_iterator throws on a missing directory.
  std::vector<std::string> tempFiles() const {
    std::vector<std::string> out;
    for (auto& d : fs::directory_iterator(dir_))
      if (prefsfile::isTempName(d.path().filename().string()))
        out.push_back(d.path().filename().string());
    return out;
  }
  // Waits (real time, at most 10 s) for the writer thread to have renamed `n` files into place.
  static bool waitForFiles(const Prefs& p, uint64_t n) {
    // The steady clock keeps the deadline right even if the system time is changed meanwhile. The
    // count is cumulative over the store's life: after one file is already written, pass 2 to wait
    // for the next one.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (p.filesWritten() < n && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The count is read again after the loop, so a file that lands right at the deadline still
    // counts as success.
    return p.filesWritten() >= n;
  }
  static mode_t modeOf(const std::string& path) {
    // The struct starts zeroed, so a failed stat yields mode 0 besides the recorded failure. The
    // mask drops the file type bits, leaving values that compare directly with 0700 or 0600.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
  }

  fs::path root_;
  std::string dir_;
  Notices notices_ = quiet();

 private:
  // Notices echo to standard error unless told otherwise. Turning that off keeps expected
  // complaints out of the test output, while list() still collects them for said().
  static Notices quiet() {
    Notices n;
    n.setEcho(false);
    return n;
  }
};

// Runs `check` without the power to override file permissions: as it is when the tests do not
// run as root, else in a child process that becomes the user nobody (gtest failures there are
// printed by the child and fail the test through its exit code).
template <class F>
void asUnprivileged(F check) {
  if (::geteuid() != 0) return check();
  // Output still buffered at the fork would be copied into the child and printed twice, so it is
  // flushed first.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The order matters: groups go first, then the group ids, and the user id last, because once
    // user 0 is given up the process may no longer change its groups. Exit code 3 is reserved for
    // a failed drop, so that it is not mistaken for a failed check.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
        ::setresuid(65534, 65534, 65534) != 0)
      _exit(3);
    // The check works on the child's copy of memory. Notices or variables it changes are not seen
    // by the parent, so assertions about them belong inside the check; changes to files are
    // shared.
    check();
    // _exit skips stdio flushing as well as destructors and exit handlers. The explicit flush gets
    // failure messages out, and _exit keeps the child from running on into the rest of the test
    // program.
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child killed by a signal has no exit code, so this has to hold before WEXITSTATUS means
  // anything.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 3) << "cannot drop root's privileges here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged check failed (its output is above)";
}

// Copies the bytes with memcpy because reading a float through an integer pointer is undefined
// behaviour. The bits tell apart what == does not: 0.0f gives 0x00000000 and -0.0f gives
// 0x80000000.
uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Floats are compared by bits, since == would call NaN different from itself and -0.0 equal to
// 0.0. The index check comes first, which makes the std::get on b valid.
bool sameValue(const Prefs::Value& a, const Prefs::Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) return bitsOf(*f) == bitsOf(std::get<float>(b));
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
  // The old integer -7 is gone, so the typed read falls back to its default.
  EXPECT_EQ(p.getInt("CoinsAmount", 0), 0);
  EXPECT_EQ(p.getString("CoinsAmount"), "three");

  // Entries come back sorted by key, not in the order they were set: CoinsAmount was written first
  // but is listed second.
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
  // The values sit at the edges of their types. 16777217 is 2^24 + 1, which a float cannot hold,
  // so F.big is already rounded to 16777216 here and must come back as that. The explicit length
  // in T.control fixes its three bytes, including the control character.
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
      // The three ifs act as a switch on the stored type: get_if returns null for the types the
      // variant does not hold, so exactly one setter runs for a case.
      if (auto* i = std::get_if<int32_t>(&v)) p.setInt(k, *i);
      if (auto* f = std::get_if<float>(&v)) p.setFloat(k, *f);
      if (auto* s = std::get_if<std::string>(&v)) p.setString(k, *s);
    }
    p.commit();
    // All 23 sets reach the disk as a single file, because nothing asked for a save before the
    // commit.
    EXPECT_EQ(p.filesWritten(), 1u);
  }
  // The first store has been destroyed by now, so this one can take the directory and run as a
  // normal, saving store.
  Prefs q(dir_, &notices_);
  // The streamed said()[0] is evaluated only when the expectation fails, that is, when the list
  // has at least one element.
  EXPECT_TRUE(said().empty()) << said()[0];
  for (const auto& [k, v] : cases) {
    auto all = q.entries();
    auto it = std::find_if(all.begin(), all.end(), [&](auto& e) { return e.first == k; });
    ASSERT_NE(it, all.end()) << "key '" << k << "' lost";
    EXPECT_TRUE(sameValue(it->second, v)) << "key '" << k << "' changed";
  }
  EXPECT_EQ(q.entries().size(), cases.size());
  // The second store keeps its last good copy from its writer thread: wait for it, so that no
  // temporary file of that write is still in the directory when it is listed.
  ASSERT_TRUE(q.commit());
  // Only the store file and its last good copy live in the directory: no key made a file of its
  // own.
  std::vector<std::string> names;
  for (auto& d : fs::recursive_directory_iterator(root_))
    if (d.path().filename() != "prefs.json.bak") names.push_back(d.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>({"data", "prefs.json"}));

  // The file is readable JSON with the types spelled out and short floats.
  auto doc = nlohmann::json::parse(slurp(file()));
  EXPECT_EQ(doc["version"], 1);
  EXPECT_EQ(doc["entries"]["IntNeg"], nlohmann::json({{"type", "int"}, {"value", -1}}));
  EXPECT_EQ(doc["entries"]["F.tenth"]["type"], "float");
  // 0.1f widened to a double would print as 0.10000000149011612. The newline right after 0.1 in
  // the searched text rules out such extra digits.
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
  // The value has to differ from the stored 1. With nothing changed the commit would write no
  // file, and the 0644 mode would stay.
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
  // The first store still holds the directory, so this one is memory-only, but it reads the file
  // as it stands, which is enough to see that the deletion was saved.
  Prefs q(dir_);
  EXPECT_TRUE(q.entries().empty());
}

TEST_F(PrefsTest, SavesFasterThanTheDiskAreCoalesced) {
  constexpr int kSaves = 2000;
  uint64_t written = 0;
  {
    Prefs p(dir_);
    // Both values differ in every round, so each save has something new to write, and a low file
    // count can come only from merging saves.
    for (int i = 0; i < kSaves; ++i) {
      p.setFloat("SfxVolume", static_cast<float>(i) / kSaves);  // a slider being dragged
      p.setInt("Frame", i);
      p.save();
    }
    p.commit();
    written = p.filesWritten();
  }
  EXPECT_GE(written, 1u);
  // With 2000 saves the limit is 500 files. The exact number depends on how fast the disk is, so
  // the test bounds it instead of fixing it.
  EXPECT_LT(written, kSaves / 4u) << "every save wrote its own file";
  Prefs q(dir_);
  // Merging may drop states in between but not the last one: Frame must be 1999 and SfxVolume
  // 1999/2000.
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
    // From here on a write stops after its temporary file, so the count stays at 1 and the file
    // keeps the value 10. The switch stays on until the store is destroyed, so the destructor's
    // own commit cannot publish 99 either.
    p.simulateCrashBeforeRename(true);
    p.setInt("CoinsAmount", 99);
    p.setInt("KunaiSold", 1);
    p.commit();
    EXPECT_EQ(p.filesWritten(), 1u);
    EXPECT_EQ(tempFiles().size(), 1u) << "the crash leaves its temporary file";
  }
  // An older build's fixed temporary name is a leftover too.
  writeFile(dir_ + "/prefs.json.tmp", "{half");
  Prefs q(dir_, &notices_);
  EXPECT_EQ(q.getInt("CoinsAmount"), 10);
  EXPECT_FALSE(q.hasKey("KunaiSold"));
  EXPECT_TRUE(said().empty());
  EXPECT_TRUE(tempFiles().empty()) << "leftovers are cleared at start";
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndTheStoreStartsFresh) {
  // The text ends right after the entries key, so a case appends the entries value and then the
  // brace that closes the document.
  const std::string head = R"({"format": "emberstone-prefs", "version": 1, "entries": )";
  // Builds balanced brackets: nested(2) gives [[]]. The input is valid JSON, so what must get it
  // rejected is its depth or its place, not a syntax error.
  const auto nested = [](size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  std::string big = head + "{";  // a valid store, only far too large
  // Adds entries until the text reaches twice the size limit. The first one gets no comma, so the
  // result stays well-formed and size is the reason for refusing it.
  for (int i = 0; big.size() < 2 * prefsfile::kMaxFileBytes; ++i)
    big += (i ? ", " : "") + std::string("\"Key") + std::to_string(i) +
           R"(": {"type": "int", "value": 1})";
  big += "}}";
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
      {"float beyond doubles", head + R"({"A": {"type": "float", "value": 1e400}}})"},
      {"text as number", head + R"({"A": {"type": "text", "value": 5}}})"},
      {"no value", head + R"({"A": {"type": "int"}}})"},
      // Hostile content: bounded before the parser, and never quoted whole in the message.
      {"version nested 100k deep",
       R"({"format": "emberstone-prefs", "version": )" + nested(100000) + R"(, "entries": {}})"},
      {"value nested 100k deep",
       head + R"({"A": {"type": "int", "value": )" + nested(100000) + "}}}"},
      {"unknown key nested deep", R"({"format": "emberstone-prefs", "x": )" + nested(9) + "}"},
      {"version as a long text", R"({"format": "emberstone-prefs", "version": ")" +
                                     std::string(100000, 'v') + R"(", "entries": {}})"},
      {"non-UTF-8 text value",
       head + "{\"A\": {\"type\": \"text\", \"value\": \"\xff\xfe\xc3\"}}}"},
      {"non-UTF-8 key",
       head + "{\"\xc0\xaf" + std::string(5000, 'k') + "\": {\"type\": \"int\"}}}"},
      {"non-UTF-8 outside strings", "\xef\xbb\xbf\xff{}"},
      {"a long bad token", head + std::string(100000, 'x') + "}"},
      {"oversized", big},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    // A .bad-1 left by the previous case would push this case's file to .bad-2 and break the
    // checks below.
    fs::remove_all(root_);
    writeFile(file(), text);
    Notices n;
    n.setEcho(false);
    {
      Prefs p(dir_, &n);
      EXPECT_TRUE(p.entries().empty());
      EXPECT_TRUE(p.persistent());
      // Must stop the test on failure, because the next line indexes the first notice.
      ASSERT_EQ(n.list().size(), 1u);
      const std::string& msg = n.list()[0].text;
      EXPECT_NE(msg.find(file()), std::string::npos) << msg;
      EXPECT_NE(msg.find("kept it aside as " + file() + ".bad-1"), std::string::npos) << msg;
      // The allowance covers the path twice, once for the file and once for its .bad-1 name, plus
      // 300 characters of wording. A message that quoted one of the 100000-character inputs would
      // far exceed it.
      EXPECT_LT(msg.size(), 2 * file().size() + 300) << "a bounded message: " << msg;
      // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
      // it is unsigned, they fail the second. Both ways, raw non-UTF-8 input in the message is
      // caught.
      for (char c : msg) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "unprintable byte in: " << msg;
      EXPECT_TRUE(slurp(file() + ".bad-1") == text) << "the bad file is kept byte for byte";
      // The file was moved, not copied, and a replacement does not appear before there is
      // something to save. The value set next is written when the store goes out of scope.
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
  // Numbers 1 and 2 are taken, so the store has to move on to 3 rather than rename over an earlier
  // file.
  Prefs p(dir_, &notices_);
  ASSERT_EQ(said().size(), 1u);
  EXPECT_NE(said()[0].find(".bad-3"), std::string::npos) << said()[0];
  EXPECT_EQ(slurp(file() + ".bad-1"), "first");
  EXPECT_EQ(slurp(file() + ".bad-2"), "second");
  EXPECT_EQ(slurp(file() + ".bad-3"), "{third");
}

// Something in the file's place that cannot be read is no proof that the progress is gone: it
// stays as it is, and nothing is written over it.
TEST_F(PrefsTest, FileThatCannotBeReadIsLeftUntouchedAndTheRunIsMemoryOnly) {
  // Opening a FIFO for reading normally blocks until some process opens it for writing, and none
  // does here. A store that simply opened whatever has the file's name would hang.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"a directory", [&] { fs::create_directories(file() + "/inside"); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); }},  // must not hang
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    fs::remove_all(root_);
    // The directory must exist before make runs, because mkfifo does not create parents.
    fs::create_directories(dir_);
    make();
    Notices n;
    n.setEcho(false);
    {
      Prefs p(dir_, &n);
      EXPECT_FALSE(p.persistent());
      ASSERT_EQ(n.list().size(), 1u);
      const std::string& msg = n.list()[0].text;
      EXPECT_NE(msg.find("cannot read " + file()), std::string::npos) << msg;
      EXPECT_NE(msg.find("left it as it is; this run's progress will not be saved"),
                std::string::npos)
          << msg;
      p.setInt("CoinsAmount", 5);
      p.commit();
      EXPECT_EQ(p.getInt("CoinsAmount"), 5) << "the memory store still works";
    }
    // Checked after the store is gone, so the write attempt its destructor could make is covered
    // too: a rename into place would have left a regular file here.
    EXPECT_FALSE(fs::is_regular_file(file()));
    EXPECT_FALSE(fs::exists(file() + ".bad-1"));
    EXPECT_TRUE(tempFiles().empty());
  }
}

TEST_F(PrefsTest, UnreadablePermissionsLeaveTheFileAsItIs) {
  writeFile(file(), R"({"format": "emberstone-prefs", "version": 1, "entries": {}})");
  fs::permissions(dir_, fs::perms::all);  // anyone may write here, but not read the file
  fs::permissions(file(), fs::perms::none);
  const std::string before = slurp(file());
  asUnprivileged([&] {
    Prefs p(dir_, &notices_);
    EXPECT_FALSE(p.persistent());
    ASSERT_EQ(said().size(), 1u);
    EXPECT_NE(said()[0].find("cannot read " + file() + " (Permission denied); left it as it is"),
              std::string::npos)
        << said()[0];
    p.setInt("CoinsAmount", 5);
  });
  EXPECT_EQ(slurp(file()), before);
  EXPECT_FALSE(fs::exists(file() + ".bad-1"));
}

TEST_F(PrefsTest, ReadOnlyDirectoryKeepsTheStoredValuesInMemory) {
  writeFile(file(), R"({"format": "emberstone-prefs", "version": 1, "entries": )"
                    R"({"CoinsAmount": {"type": "int", "value": 7}}})");
  // Leaves read and search rights but no write right for anyone, so the stored 7 can be loaded
  // while creating files in the directory is refused.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const std::string before = slurp(file());
  asUnprivileged([&] {
    Prefs p(dir_, &notices_);
    EXPECT_EQ(p.getInt("CoinsAmount"), 7);
    EXPECT_FALSE(p.persistent());
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0], "prefs: cannot write to " + dir_ +
                             " (Permission denied); this run's progress will not be saved");
    p.setInt("CoinsAmount", 8);
    p.commit();
  });
  // Gives the write right back, without which an ordinary user could not delete the directory's
  // contents in TearDown.
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(slurp(file()), before);
}

TEST_F(PrefsTest, SecondStoreOnTheDirectoryRunsMemoryOnlyAndSaysSo) {
  Prefs first(dir_, &notices_);
  first.setInt("CoinsAmount", 3);
  first.commit();
  {
    Notices n;
    n.setEcho(false);
    // It gets its own notices, so the complaint can be pinned on the second store and the first
    // one's list can be checked to be empty at the end.
    Prefs second(dir_, &n);
    EXPECT_FALSE(second.persistent());
    EXPECT_EQ(second.getInt("CoinsAmount"), 3) << "it still reads the progress";
    ASSERT_EQ(n.list().size(), 1u);
    EXPECT_EQ(n.list()[0].text, "prefs: another copy of the game is using " + dir_ +
                                    "; this run's progress will not be saved");
    second.setInt("CoinsAmount", 99);
    second.commit();
  }
  // The second store has been destroyed with 99 unsaved, so this also covers its destructor.
  EXPECT_EQ(diskInt("CoinsAmount"), 3);
  first.setInt("CoinsAmount", 4);
  first.commit();
  EXPECT_EQ(diskInt("CoinsAmount"), 4);
  EXPECT_TRUE(said().empty());
}

TEST_F(PrefsTest, TheLockGoesWithTheStoreThatHeldIt) {
  { Prefs first(dir_); }
  Prefs next(dir_, &notices_);
  EXPECT_TRUE(next.persistent());
  EXPECT_TRUE(said().empty());
}

TEST_F(PrefsTest, ChangesWithoutASaveReachTheDiskInTheAutosaveRhythm) {
  using namespace std::chrono_literals;
  Prefs p(dir_);
  // autosave takes the time as an argument, so the test steps through intervals by adding to t0.
  // Real waiting is needed only for the writer thread.
  const auto t0 = Prefs::Clock::now();
  p.autosave(t0);  // nothing changed: nothing to write
  p.setInt("CoinsAmount", 1);
  p.autosave(t0);
  ASSERT_TRUE(waitForFiles(p, 1));
  EXPECT_EQ(diskInt("CoinsAmount"), 1);

  // A second change so soon waits for the interval, then goes.
  p.setInt("CoinsAmount", 2);
  p.autosave(t0 + Prefs::kAutosaveInterval / 2);
  // Gives the writer thread time to finish a file it should not have been given; checking at once
  // could miss it.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(p.filesWritten(), 1u);
  p.autosave(t0 + Prefs::kAutosaveInterval);
  ASSERT_TRUE(waitForFiles(p, 2));
  EXPECT_EQ(diskInt("CoinsAmount"), 2);

  // A value that changes every frame for a second is written a few times, not 60.
  auto t = t0 + 10s;
  // Sixty steps of 16667 µs make about one second. The last frame stores 100 + 59 = 159, which the
  // autosave one interval later and the commit must bring to disk.
  for (int frame = 0; frame < 60; ++frame, t += 16667us) {
    p.setInt("CoinsAmount", 100 + frame);
    p.autosave(t);
  }
  p.autosave(t + Prefs::kAutosaveInterval);
  p.commit();
  EXPECT_LE(p.filesWritten(), 2u + 7u);
  EXPECT_EQ(diskInt("CoinsAmount"), 159);
  p.autosave(t + 1h);  // all on disk: nothing more
  EXPECT_LE(p.filesWritten(), 2u + 7u);
}

TEST_F(PrefsTest, FailedWriteIsReportedOnceAndRetried) {
  Prefs p(dir_, &notices_);
  // A directory in the store file's place makes every rename fail.
  fs::create_directories(file() + "/blocker");
  // The blocking directory was made after the store had started, so the store considers itself
  // able to save and fails only at the rename. Had it been there earlier, the store would have run
  // memory-only.
  p.setInt("CoinsAmount", 5);
  p.commit();
  EXPECT_EQ(p.filesWritten(), 0u);
  ASSERT_EQ(said().size(), 1u);
  EXPECT_NE(said()[0].find("could not save " + file() + ": cannot rename"), std::string::npos)
      << said()[0];
  EXPECT_TRUE(tempFiles().empty()) << "a failed write cleans up after itself";

  // Taken after the failed commit, so adding the retry interval is sure to land past the wait that
  // began with that failure.
  const auto t = Prefs::Clock::now();
  p.autosave(t + Prefs::kRetryInterval);  // tried again, fails again, said only once
  p.commit();
  EXPECT_EQ(said().size(), 1u);
  EXPECT_EQ(p.filesWritten(), 0u);

  fs::remove_all(file());
  // Two intervals plus a second lie well past the second failure too. No value is set in between,
  // so a write here shows that a failed state still counts as unsaved.
  p.autosave(t + 2 * Prefs::kRetryInterval + std::chrono::seconds(1));
  ASSERT_TRUE(waitForFiles(p, 1)) << "nothing changed since, but the state was not on disk";
  EXPECT_EQ(diskInt("CoinsAmount"), 5);
}

TEST_F(PrefsTest, UnusableDirectoryLeavesAWorkingMemoryStore) {
  writeFile((root_ / "plainfile").string(), "x");
  // A path below a regular file cannot be created by any user, root included, so this failure
  // needs no change of permissions.
  dir_ = (root_ / "plainfile" / "data").string();
  Prefs p(dir_, &notices_);
  ASSERT_EQ(said().size(), 1u);
  EXPECT_NE(said()[0].find("will not be saved"), std::string::npos) << said()[0];
  p.setInt("Level2", 1);
  p.commit();
  EXPECT_EQ(p.getInt("Level2"), 1);
  EXPECT_EQ(p.filesWritten(), 0u);
}

TEST(Notices, EachTextOnceOnStandardErrorInTheLogAndInTheList) {
  Log log;
  Notices n(&log);
  ::testing::internal::CaptureStderr();
  n.post("prefs: disk full");
  n.post("prefs: disk full");
  n.post("prefs: another copy");
  // The program prefix belongs to standard error only: the log and the list hold the bare text.
  // The repeated post adds nothing to any of the three.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "emberstone: prefs: disk full\nemberstone: prefs: another copy\n");
  EXPECT_EQ(log.lines(), std::vector<std::string>({"prefs: disk full", "prefs: another copy"}));
  ASSERT_EQ(n.list().size(), 2u);
  EXPECT_EQ(n.list()[1].text, "prefs: another copy");
  EXPECT_LE(n.list()[0].at, n.list()[1].at);
}

// A writer that only counts: the frame thread must hand over and go on, and wait only when the
// game commits (background, exit).
struct CountingWriter : PrefsWriter {
  struct Counts {
    int submits = 0, finishes = 0;
  };
  // The counts are shared because the writer is destroyed along with the engine, while the test
  // reads them afterwards.
  explicit CountingWriter(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
  // Raises submitted but leaves settled behind, so to the store the write stays pending until
  // finish is called. The entries are left untouched.
  void submit(prefsfile::Entries&) override { ++counts->submits, ++status.submitted; }
  void finish() override { ++counts->finishes, status.settled = status.submitted; }
  PrefsWriteStatus poll() override { return status; }
  void simulateCrashBeforeRename(bool) override {}
  std::shared_ptr<Counts> counts;
  PrefsWriteStatus status;
};

TEST_F(PrefsTest, SceneLoadsAndFramesHandTheStoreOverWithoutWaiting) {
  auto counts = std::make_shared<CountingWriter::Counts>();
  {
    WorldConfig cfg{std::string(EMBER_TEST_DIR) + "/fixtures/content", dir_, 1,
                    [&](int) { return std::make_unique<CountingWriter>(counts); }};
    Engine w(cfg);
    std::string err;
    ASSERT_TRUE(w.loadContent(err)) << err;
    ASSERT_TRUE(w.loadSceneNow("Small", err)) << err;
    // Set after the first load, so it is the second load that has a change to hand over.
    w.prefs().setInt("CoinsAmount", 1);
    ASSERT_TRUE(w.loadSceneNow("Other", err)) << err;
    EXPECT_EQ(counts->submits, 1) << "a scene load hands the change over";
    w.prefs().setInt("CoinsAmount", 2);
    w.loadScene("Small");  // at the end of the frame
    // No save: the frames' autosave picks the change up within its interval (real time).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Level2 changes in each round, so there is something new to save whenever the autosave
    // interval has passed. The loop ends at the third submit or after five seconds, and the check
    // below tells which.
    for (int i = 0; counts->submits < 3 && std::chrono::steady_clock::now() < until; ++i) {
      w.prefs().setInt("Level2", i);
      w.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(counts->submits, 3);
    // Has to be read while the engine still exists, since its destruction is expected to call
    // finish.
    EXPECT_EQ(counts->finishes, 0) << "the frame thread waited for the writer";
  }
  EXPECT_GE(counts->finishes, 1) << "exit waits for the writer";
}

}  // namespace
}  // namespace ember
