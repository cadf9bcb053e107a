// Power loss and failing disks, through the real binary with the store's calls seen from outside
// (tests/faults/store_io.cpp, preloaded):
// - every write sequence the store makes is logged, and every state a power cut could leave is
//   rebuilt from it: after each call, what was synced, plus any prefix of the directory's
//   unsynced changes and any subset (so any order) of each file's unsynced writes. Each state
//   must start the game with the old store or the new one, never a fresh one;
// - each open, read, write, fsync, rename and close of the store's files fails in turn: the game
//   says so, keeps the old store and goes on to its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameRun.h"

#ifdef EMBER_STORE_IO
namespace {

namespace fs = std::filesystem;
using testing_support::fileBytes;
using testing_support::GameRun;
using testing_support::HandRecording;
using testing_support::runGame;
using testing_support::writeBytes;

class StoreIo : public ::testing::Test {
 public:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) /
            ("store-io-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string at(const std::string& n) const { return (root_ / n).string(); }

  // A run of the test scene on `data` with `script`, the store's calls watched.
  GameRun run(const std::string& data, const std::string& script, const std::string& env = "",
              const std::string& more = "") {
    writeBytes(at("script.txt"), script);
    return runGame("--headless --content " + HandRecording::content() +
                       " --scene Small --data-dir '" + data + "' --script '" + at("script.txt") +
                       "' " + more,
                   "EMBER_FAULT_DIR='" + data + "' LD_PRELOAD='" EMBER_STORE_IO "' " + env);
  }
  // The coins a start on `data` reads (-1: none, a fresh store).
  int coins(const std::string& data) {
    const GameRun r = runGame("--headless --content " + HandRecording::content() +
                              " --scene Small --frames 0 --dump - --data-dir '" + data + "'");
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    if (j.is_discarded() || !j["store"].contains("CoinsAmount")) return -1;
    return j["store"]["CoinsAmount"]["value"].get<int>();
  }
  void store(const std::string& data, int value) {
    ASSERT_EQ(run(data, "store set CoinsAmount int " + std::to_string(value) + "\n").code, 0);
  }

  fs::path root_;
};

// The files a power cut could leave, rebuilt from the logged calls.
struct Disk {
  struct File {
    std::string synced;
    std::vector<std::pair<size_t, std::string>> pending;  // writes not yet synced
  };
  struct DirOp {
    enum { Add, Rename, Unlink } kind;
    std::string a, b;
    int file = 0;
  };
  std::map<int, File> files;          // by file id (negative: the files there at the start)
  std::map<std::string, int> synced;  // name -> file, as the directory is on disk
  std::map<std::string, int> now;     // as the program sees it
  std::vector<DirOp> pendingDir;
  std::map<int, int> idToFile;

  static void apply(std::map<std::string, int>& d, const DirOp& op) {
    if (op.kind == DirOp::Add) d[op.a] = op.file;
    if (op.kind == DirOp::Rename && d.count(op.a)) d[op.b] = d[op.a], d.erase(op.a);
    if (op.kind == DirOp::Unlink) d.erase(op.a);
  }
  static std::string unhex(const std::string& h) {
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
      out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
  }
  // Takes one logged line; false for the counts at the end.
  bool take(const std::string& line) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "create" || what == "open") {
      int id;
      std::string name;
      in >> id >> name;
      if (what == "open") {
        idToFile[id] = now.count(name) ? now[name] : 0;
        return true;
      }
      const int f = 1000 + id;
      files[f] = File{};
      idToFile[id] = f;
      pendingDir.push_back({DirOp::Add, name, "", f});
      apply(now, pendingDir.back());
    } else if (what == "write") {
      int id;
      size_t off;
      std::string hex;
      in >> id >> off >> hex;
      files[idToFile[id]].pending.emplace_back(off, unhex(hex));
    } else if (what == "fsync") {
      int id;
      in >> id;
      File& f = files[idToFile[id]];
      f.synced = content(f, (1u << f.pending.size()) - 1);
      f.pending.clear();
    } else if (what == "rename" || what == "unlink") {
      DirOp op{what == "rename" ? DirOp::Rename : DirOp::Unlink, "", "", 0};
      in >> op.a >> op.b;
      pendingDir.push_back(op);
      apply(now, op);
    } else if (what == "dirsync") {
      for (const auto& op : pendingDir) apply(synced, op);
      pendingDir.clear();
    } else {
      return false;
    }
    return true;
  }
  static std::string content(const File& f, unsigned subset) {
    std::string c = f.synced;
    for (size_t i = 0; i < f.pending.size(); ++i) {
      if (!(subset >> i & 1)) continue;
      const auto& [off, bytes] = f.pending[i];
      if (c.size() < off + bytes.size()) c.resize(off + bytes.size(), '\0');
      c.replace(off, bytes.size(), bytes);
    }
    return c;
  }
  // Every directory a power cut now could leave: name -> bytes.
  void eachState(const std::function<void(const std::map<std::string, std::string>&)>& f) const {
    std::vector<int> open;  // files with unsynced writes
    for (const auto& [id, file] : files)
      if (!file.pending.empty()) open.push_back(id);
    for (size_t p = 0; p <= pendingDir.size(); ++p) {
      std::map<std::string, int> d = synced;
      for (size_t i = 0; i < p; ++i) apply(d, pendingDir[i]);
      std::function<void(size_t, std::map<int, unsigned>&)> pick = [&](size_t i,
                                                                       std::map<int, unsigned>& s) {
        if (i == open.size()) {
          std::map<std::string, std::string> state;
          for (const auto& [name, id] : d)
            state[name] = content(files.at(id), s.count(id) ? s[id] : 0);
          f(state);
          return;
        }
        for (unsigned m = 0; m < (1u << files.at(open[i]).pending.size()); ++m) {
          s[open[i]] = m;
          pick(i + 1, s);
        }
      };
      std::map<int, unsigned> s;
      pick(0, s);
    }
  }
};

TEST_F(StoreIo, EveryStateAPowerCutCanLeaveStartsWithTheOldOrTheNewStore) {
  struct Sequence {
    const char* name;
    std::function<void(StoreIo&, const std::string&)> before;  // the data dir before the run
    std::string script;
    std::set<int> allowed;  // the old store's coins and the new ones
  };
  const Sequence sequences[] = {
      {"the first save",
       [](StoreIo&, const std::string&) {},
       "store set CoinsAmount int 43\n",
       {-1, 43}},
      {"a save over a store with its last good copy",
       [](StoreIo& t, const std::string& d) { t.store(d, 42), t.coins(d), t.run(d, "frames 1\n"); },
       "store set CoinsAmount int 43\n",
       {42, 43}},
      {"two saves in a run (going to the background between)",
       [](StoreIo& t, const std::string& d) { t.store(d, 42); },
       "store set CoinsAmount int 43\nbackground\nforeground\nstore set CoinsAmount int 44\n",
       {42, 43, 44}},
      {"a save after a torn store file",
       [](StoreIo& t, const std::string& d) {
         t.store(d, 42), t.run(d, "frames 1\n");
         fs::resize_file(d + "/prefs.json", 20);
       },
       "store set CoinsAmount int 43\n",
       {42, 43}},
  };
  int cuts = 0, states = 0, lost = 0;
  for (const auto& s : sequences) {
    SCOPED_TRACE(s.name);
    const std::string data = at("data");
    fs::remove_all(data);
    fs::create_directories(data);
    s.before(*this, data);
    Disk disk;
    int start = -1;
    for (const auto& e : fs::directory_iterator(data)) {
      disk.files[start] = {fileBytes(e.path().string()), {}};
      disk.synced[e.path().filename()] = disk.now[e.path().filename()] = start--;
    }
    ASSERT_EQ(run(data, s.script, "EMBER_FAULT_LOG='" + at("calls.log") + "'").code, 0);
    std::ifstream log(at("calls.log"));
    std::set<std::map<std::string, std::string>> seen;
    auto check = [&](const std::map<std::string, std::string>& state) {
      if (!seen.insert(state).second) return;
      ++states;
      const std::string dir = at("cut");
      fs::remove_all(dir);
      fs::create_directories(dir);
      for (const auto& [name, bytes] : state) writeBytes(dir + "/" + name, bytes);
      const int c = coins(dir);
      if (!s.allowed.count(c)) {
        ++lost;
        ADD_FAILURE() << "a power cut leaves a store with coins " << c << " after call " << cuts;
      }
    };
    disk.eachState(check);  // a cut before the first call
    for (std::string line; std::getline(log, line);) {
      if (!disk.take(line)) break;
      ++cuts;
      disk.eachState(check);
    }
    fs::remove(at("calls.log"));
  }
  std::cout << "power loss: " << std::size(sequences) << " write sequences, " << cuts
            << " calls cut after, " << states << " distinct states replayed, " << lost
            << " stores lost\n";
  EXPECT_EQ(lost, 0);
  EXPECT_GT(states, 20);
}

TEST_F(StoreIo, EachStoreCallFailingInTurnIsSaidTheOldStoreKeptAndTheRunGoesOn) {
  const std::string data = at("data");
  auto fresh = [&] {
    fs::remove_all(data);
    fs::create_directories(data);
    store(data, 42);
    run(data, "frames 1\n");  // a last good copy
  };
  fresh();
  const std::string script = "store set CoinsAmount int 43\nframes 3\n";
  ASSERT_EQ(run(data, script, "EMBER_FAULT_LOG='" + at("counts.log") + "'").code, 0);
  std::map<std::string, int> counts;
  std::ifstream log(at("counts.log"));
  for (std::string line; std::getline(log, line);) {
    std::istringstream in(line);
    std::string what, kind;
    int n = 0;
    if (in >> what >> kind >> n && what == "count") counts[kind] = n;
  }
  int failed = 0, saved = 0, keptOld = 0, said = 0;
  for (const auto& [kind, n] : counts)
    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE(kind + ":" + std::to_string(i));
      fresh();
      const GameRun r = run(data, script, "EMBER_FAULT_FAIL=" + kind + ":" + std::to_string(i),
                            "--dump '" + at("end.json") + "'");
      ++failed;
      EXPECT_TRUE(r.code == 0 || r.code == 1) << r.code << " " << r.err;
      EXPECT_NE(fileBytes(at("end.json")).find("\"frame\": 3"), std::string::npos)
          << "the run did not go on to its end: " << r.err;
      const int c = coins(data);
      EXPECT_TRUE(c == 42 || c == 43) << "coins " << c << " after " << r.err;
      saved += c == 43;
      keptOld += c == 42;
      if (c == 42) {
        EXPECT_NE(r.err.find("prefs:"), std::string::npos) << "the old store stayed silently";
      }
      said += r.err.find("prefs:") != std::string::npos;
    }
  std::cout << "I/O errors: " << failed << " calls failed in turn (";
  for (const auto& [kind, n] : counts) std::cout << kind << " " << n << " ";
  std::cout << "); " << saved << " runs saved the new store all the same (the call was not "
            << "needed, or tried again), " << keptOld << " kept the old one, " << said
            << " said so\n";
  EXPECT_GT(failed, 10);
}

}  // namespace
#endif
