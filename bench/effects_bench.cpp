// What the feedback effects cost a busy level: the bot plays Fire28 (seed 2: hazards broken all
// along, coins, a life lost at frame 1972) for 2400 logic frames, and after each one the picture's
// draw list is built (no back end), with the effects (/1) or without them (/0). Counters: the
// effects' items per picture, on average and at the most. For instructions rather than time:
//   valgrind --tool=callgrind --toggle-collect='ember::DrawListBuilder::build*'
//       build/ember_bench --benchmark_filter='BM_BusyLevelPictures/1'   (one command line)
// (and /0; --toggle-collect='ember::Engine::frame()' for the logic frames alone).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/Feedback.h"
#include "bot/Bot.h"
#include "engine/render/ArtTable.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Feedback.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr long kFrames = 2400;

void BM_BusyLevelPictures(benchmark::State& state) {
  const bool effects = state.range(0) != 0;
  double items = 0, pictures = 0, most = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ember::Engine w({EMBER_CONTENT_DIR, "", 2});
    std::string err;
    if (!w.loadContent(err)) state.SkipWithError(err.c_str());
    w.ui().setScreen(ember::ScreenMetrics{1280, 720});
    std::unique_ptr<ember::Feedback> feedback;
    if (effects) feedback = std::make_unique<ember::Feedback>(w, emberstone::app::feedbackRules());
    ember::ArtTable art;
    art.load(w.assets());
    ember::DrawListBuilder builder(art, nullptr);
    if (!w.loadSceneNow("Fire28", err)) state.SkipWithError(err.c_str());
    emberstone::app::Bot bot(w, kFrames);
    const ember::ScreenLayout lay{ember::ScreenMetrics{1280, 720}};
    ember::DrawList picture, effectItems;
    effectItems.outW = 1280, effectItems.outH = 720;
    state.ResumeTiming();
    while (bot.beforeFrame()) {
      w.frame();
      if (feedback) builder.addLayer(&feedback->effects());
      builder.build(w, lay, {}, nullptr, ember::DrawListBuilder::Clock::now(), picture);
      builder.removeLayer(feedback ? &feedback->effects() : nullptr);
      benchmark::DoNotOptimize(picture.items.data());
      if (!feedback) continue;
      // The effects' share of the picture, counted apart (untimed).
      state.PauseTiming();
      effectItems.items.clear();
      const ember::DrawView view{&lay, {}, 72, 0};
      feedback->effects().append(view, effectItems);
      items += static_cast<double>(effectItems.items.size());
      most = std::max(most, static_cast<double>(effectItems.items.size()));
      ++pictures;
      state.ResumeTiming();
    }
    state.PauseTiming();
    feedback.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(kFrames);
  state.counters["effectItemsAvg"] = pictures > 0 ? items / pictures : 0;
  state.counters["effectItemsMax"] = most;
}

}  // namespace

BENCHMARK(BM_BusyLevelPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
