// The bot playing whole levels headless, as `--autoplay` does (load, then the bot's keys and a
// frame until the level is over). Counter `realtime_x`: seconds of game played per second of
// wall time (goal: at least 1000). BM_BotLookAhead times the bot's own share alone: its
// decision before each frame, on the same levels, with the frames themselves left out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/Engine.h"

// The bot lives with main() in the app folder, which the bench binary does not link.
#include "app/Bot.cpp"  // NOLINT(bugprone-suspicious-include)

namespace {

using Clock = std::chrono::steady_clock;

// A dense level of each world and a boss stage.
const char* const kScenes[] = {"Level28", "Fire28", "Fire29"};

void BM_BotPlaysLevel(benchmark::State& state) {
  const std::string scene = kScenes[state.range(0)];
  double gameSeconds = 0, wallSeconds = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    ember::Engine w({EMBER_CONTENT_DIR, "", seed++});
    std::string err;
    if (!w.loadContent(err) || !w.loadSceneNow(scene, err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    const auto t0 = Clock::now();
    emberstone::app::Bot bot(w);
    long frames = 0;
    while (bot.beforeFrame()) {
      w.frame();
      ++frames;
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    gameSeconds += frames / 60.0;
  }
  state.SetLabel(scene);
  state.counters["realtime_x"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_BotPlaysLevel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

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
