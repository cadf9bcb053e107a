// The preferences store on the frame thread: a save with nothing changed (every frame, from the
// audio manager), a save after a change (a slider being dragged) and a full commit (scene load).
// The store lives in $EMBER_BENCH_DIR if set, else in the temporary directory; fsync costs
// depend on that file system.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Prefs.h"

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

}  // namespace
