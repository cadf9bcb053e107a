// The preferences store on the frame thread: a save with nothing changed (every frame, from the
// audio manager), a save after a change (a slider being dragged), a full commit (going to the
// background, exit), a real level load with and without a change pending, and how long a change
// takes to be on disk (p50/p99, off the frame thread). The store lives in $EMBER_BENCH_DIR if
// set, else in the temporary directory; fsync costs depend on that file system.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"

namespace {

namespace fs = std::filesystem;

fs::path benchDir(const char* name) {
  const char* env = std::getenv("EMBER_BENCH_DIR");
  const fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
  return base / ("ember_prefs_bench_" + std::to_string(::getpid()) + "_" + name);
}

// A store as a player who finished both worlds would have it: about 170 keys.
void fillLikeAFinishedGame(ember::Prefs& p) {
  for (int n = 1; n <= 50; ++n) {
    p.setInt("Level" + std::to_string(n), 1);
    p.setInt("Fire" + std::to_string(n), 1);
  }
  for (int n = 1; n <= 28; ++n) {
    p.setInt("Level" + std::to_string(n) + "_lifeScoreCount", 3);
    p.setInt("Fire" + std::to_string(n) + "_lifeScoreCount", 2);
  }
  for (const char* k : {"Ninja2Sold", "KunaiSold", "ShurikenSold", "FumaSold", "KatanaSold"})
    p.setInt(k, 1);
  p.setInt("CoinsAmount", 1234);
  p.setInt("currentPlayer", 1);
  p.setInt("currentWeapon", 3);
  p.setInt("levelReached", 31);
  p.setFloat("BgmVolume", 0.8f);
  p.setFloat("SfxVolume", 0.6f);
  p.setString("LastRewardOpen", "638512345678901234");
}

void BM_PrefsSaveUnchanged(benchmark::State& state) {
  const fs::path dir = benchDir("unchanged");
  {
    ember::Prefs p(dir.string());
    fillLikeAFinishedGame(p);
    p.commit();
    const uint64_t before = p.filesWritten();
    for (auto _ : state) p.save();
    if (p.filesWritten() != before) state.SkipWithError("an unchanged save wrote a file");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveUnchanged);

// What the audio manager does every frame: write both volumes with the values they hold, save.
void BM_PrefsSameValuesThenSave(benchmark::State& state) {
  const fs::path dir = benchDir("same");
  {
    ember::Prefs p(dir.string());
    fillLikeAFinishedGame(p);
    p.commit();
    const uint64_t before = p.filesWritten();
    for (auto _ : state) {
      p.setFloat("BgmVolume", 0.8f);
      p.setFloat("SfxVolume", 0.6f);
      p.save();
    }
    if (p.filesWritten() != before) state.SkipWithError("an unchanged save wrote a file");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSameValuesThenSave);

void BM_PrefsSaveAfterChange(benchmark::State& state) {
  const fs::path dir = benchDir("changed");
  {
    ember::Prefs p(dir.string());
    fillLikeAFinishedGame(p);
    p.commit();
    const uint64_t before = p.filesWritten();
    float v = 0;
    for (auto _ : state) {
      v = v >= 1 ? 0 : v + 1.0f / 1024;  // a slider being dragged: a new value every frame
      p.setFloat("BgmVolume", v);
      p.save();
    }
    p.commit();
    const auto writes = static_cast<double>(p.filesWritten() - before);
    state.counters["files"] = writes;
    state.counters["saves/file"] = static_cast<double>(state.iterations()) / writes;
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveAfterChange);

// What the game does when it goes to the background or exits.
void BM_PrefsCommitAfterChange(benchmark::State& state) {
  const fs::path dir = benchDir("commit");
  {
    ember::Prefs p(dir.string());
    fillLikeAFinishedGame(p);
    p.commit();
    int32_t coins = 0;
    for (auto _ : state) {
      p.setInt("CoinsAmount", ++coins);
      p.commit();  // hand-off, serialise, write, fsync, rename, fsync of the directory
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsCommitAfterChange)->UseRealTime();

// A real level loaded over and over, with a store change pending at each load (arg 1: the
// scene load is a commit point, and hands it over) or none (arg 0). Arg 2 is how the load used
// to behave, waiting for the writer before going on, for comparison.
void BM_LevelLoadWithPendingCommit(benchmark::State& state) {
  const fs::path dir = benchDir("load");
  {
    ember::Engine w({EMBER_CONTENT_DIR, dir.string(), 1});
    std::string err;
    if (!w.loadContent(err) || !w.loadSceneNow("Level1", err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    fillLikeAFinishedGame(w.prefs());
    w.prefs().commit();
    const uint64_t before = w.prefs().filesWritten();
    int32_t coins = 0;
    for (auto _ : state) {
      if (state.range(0) >= 1) w.prefs().setInt("CoinsAmount", ++coins);
      if (state.range(0) == 2) w.prefs().commit();
      if (!w.loadSceneNow("Level1", err)) state.SkipWithError(err.c_str());
    }
    w.prefs().commit();
    state.counters["files"] = static_cast<double>(w.prefs().filesWritten() - before);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LevelLoadWithPendingCommit)
    ->ArgName("pending")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// From a change to the moment its file is durable (the writer's fsync of the directory done),
// measured on the writer's clock: arg 0 after an explicit save, arg 1 with no save at all, the
// frames' autosave at 60 a second picking it up. Changes come at random moments 0..300 ms
// apart, as coins do in a level. Each iteration is one change; p50 and p99 are counters (ms).
void BM_PrefsChangeToDisk(benchmark::State& state) {
  using Clock = ember::Prefs::Clock;
  const bool autosave = state.range(0) == 1;
  const fs::path dir = benchDir(autosave ? "latency_autosave" : "latency_save");
  std::vector<double> ms;
  {
    ember::Prefs p(dir.string());
    fillLikeAFinishedGame(p);
    p.commit();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> idleFrames(0, 18);
    const auto frame = std::chrono::microseconds(16667);
    auto next = Clock::now();
    const auto tick = [&] {  // one frame of the game's loop, in real time
      next += frame;
      std::this_thread::sleep_until(next);
      p.autosave();
    };
    int32_t coins = 0;
    for (auto _ : state) {
      for (int i = idleFrames(rng); i > 0; --i) tick();
      const uint64_t written = p.filesWritten();
      const auto changed = Clock::now();
      p.setInt("CoinsAmount", ++coins);
      if (!autosave) p.save();
      while (p.filesWritten() == written) tick();
      const double took = std::chrono::duration<double>(p.lastWritten() - changed).count();
      state.SetIterationTime(took);
      ms.push_back(took * 1000);
    }
  }
  fs::remove_all(dir);
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
  };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_PrefsChangeToDisk)
    ->ArgName("autosave")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
