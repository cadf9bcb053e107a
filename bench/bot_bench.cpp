// The bot playing whole levels headless, as `--autoplay` does (load, then the bot's keys and a
// frame until the level is over). Counter `realtime_x`: seconds of game played per second of
// wall time, the load left out (goal: at least 1000 on every level); `cpu_x` the same per second
// of processor time, which a busy machine disturbs less.
//
// BM_BotPlaysLevel/NAME: one level or boss stage, seeds 1, 2, 3 in turn. BM_BotEveryLevel: every
// level and boss stage of both worlds with seed 1, each iteration all of them; it reports the
// slowest, median and fastest level by the median of each level's runs (the label names the
// slowest), by wall time (min_x, median_x, max_x) and by processor time (min_cpu_x, ...).
// BM_BotLookAhead times the bot's own share alone: its decision before each frame, on a dense
// level of each world and a boss stage, with the frames themselves left out.
//
// The machine is shared: pin it to a core and repeat, e.g.
//   taskset -c 3 build/ember_bench --benchmark_filter=BotEveryLevel --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "bot/Bot.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/scene/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

// "Level" or "Fire" and a number: the ordinary levels and the boss stages.
bool isLevel(const std::string& name) {
  for (const char* prefix : {"Level", "Fire"}) {
    const std::string p = prefix;
    if (name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
        std::all_of(name.begin() + static_cast<long>(p.size()), name.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; }))
      return true;
  }
  return false;
}

// Every level in build order.
std::vector<std::string> levels() {
  ember::SceneCatalogue catalogue;
  std::string err;
  std::vector<std::string> out;
  if (!catalogue.load(EMBER_CONTENT_DIR, err)) return out;
  for (const auto& e : catalogue.entries())
    if (isLevel(e.name)) out.push_back(e.name);
  return out;
}

struct Run {
  double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
  std::string error;
};

Run play(const std::string& scene, uint64_t seed) {
  Run r;
  ember::Engine w({EMBER_CONTENT_DIR, "", seed});
  if (!w.loadContent(r.error) || !w.loadSceneNow(scene, r.error)) return r;
  const auto t0 = Clock::now();
  const std::clock_t c0 = std::clock();
  emberstone::app::Bot bot(w);
  long frames = 0;
  while (bot.beforeFrame()) {
    w.frame();
    ++frames;
  }
  r.cpuSeconds = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
  r.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  r.gameSeconds = static_cast<double>(frames) / 60.0;
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_BotPlaysLevel(benchmark::State& state, const std::string& scene) {
  double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
  uint64_t seed = 0;
  for (auto _ : state) {
    const Run r = play(scene, seed++ % 3 + 1);
    if (!r.error.empty()) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    gameSeconds += r.gameSeconds;
    wallSeconds += r.wallSeconds;
    cpuSeconds += r.cpuSeconds;
  }
  state.counters["realtime_x"] = gameSeconds / wallSeconds;
  state.counters["cpu_x"] = gameSeconds / cpuSeconds;
}

void BM_BotEveryLevel(benchmark::State& state) {
  const std::vector<std::string> names = levels();
  if (names.empty()) {
    state.SkipWithError("no levels in the scene catalogue");
    return;
  }
  // Game seconds per wall second and per processor second, per level and run.
  std::vector<std::vector<double>> speeds(names.size()), cpuSpeeds(names.size());
  for (auto _ : state) {
    for (size_t i = 0; i < names.size(); ++i) {
      const Run r = play(names[i], 1);
      if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
      }
      speeds[i].push_back(r.gameSeconds / r.wallSeconds);
      cpuSpeeds[i].push_back(r.gameSeconds / r.cpuSeconds);
    }
  }
  // Per level the median of its runs; over the levels the slowest, the median and the fastest.
  auto summary = [&](const std::vector<std::vector<double>>& runs, const std::string& key) {
    std::vector<double> perLevel;
    for (const auto& s : runs) perLevel.push_back(median(s));
    const size_t slowest =
        static_cast<size_t>(std::min_element(perLevel.begin(), perLevel.end()) - perLevel.begin());
    state.counters["min_" + key] = perLevel[slowest];
    state.counters["median_" + key] = median(perLevel);
    state.counters["max_" + key] = *std::max_element(perLevel.begin(), perLevel.end());
    return names[slowest];
  };
  state.counters["levels"] = static_cast<double>(names.size());
  const std::string slowest = summary(speeds, "x");
  const std::string slowestCpu = summary(cpuSpeeds, "cpu_x");
  state.SetLabel("slowest " + slowest + " (by processor time " + slowestCpu + ")");
}
BENCHMARK(BM_BotEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

const bool kLevelsRegistered = [] {
  for (const std::string& s : levels())
    benchmark::RegisterBenchmark(("BM_BotPlaysLevel/" + s).c_str(), BM_BotPlaysLevel, s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  return true;
}();

// A dense level of each world and a boss stage.
const char* const kScenes[] = {"Level28", "Fire28", "Fire29"};

void BM_BotLookAhead(benchmark::State& state) {
  const std::string scene = kScenes[state.range(0)];
  double botSeconds = 0;
  long frames = 0;
  for (auto _ : state) {
    ember::Engine w({EMBER_CONTENT_DIR, "", 1});
    std::string err;
    if (!w.loadContent(err) || !w.loadSceneNow(scene, err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    emberstone::app::Bot bot(w);
    for (;;) {
      const auto t0 = Clock::now();
      const bool more = bot.beforeFrame();
      botSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
      if (!more) break;
      w.frame();
      ++frames;
    }
  }
  state.SetLabel(scene);
  state.counters["us_per_frame"] = 1e6 * botSeconds / static_cast<double>(frames);
}
BENCHMARK(BM_BotLookAhead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
