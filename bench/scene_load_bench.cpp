// Scene loading next to the bare JSON parse of the same file. A real load reads the file,
// parses it, expands the templates, validates and builds every object, replaces the scene that
// was there (the level loaded before, as a retry does) and creates the components. The goal is
// a load at most 2x the bare parse; BM_LoadVsParse prints that ratio as "load/parse", from the
// medians of interleaved repetitions (one parse, one load, in turn).
//
// Also: building a fan-out template scene, and unloading many root objects (both must stay
// linear in the objects made).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/content/SceneCatalogue.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string readText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::unique_ptr<ember::Engine> contentWorld(std::string& err) {
  ember::WorldConfig cfg;
  cfg.contentDir = EMBER_CONTENT_DIR;
  auto w = std::make_unique<ember::Engine>(cfg);
  if (!w->loadContent(err)) return nullptr;
  return w;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_LoadVsParse(benchmark::State& state, const char* scene) {
  std::string err;
  auto w = contentWorld(err);
  if (!w) return state.SkipWithError(err.c_str());
  const int index = w->scenes().indexOf(scene);
  if (index < 0) return state.SkipWithError("scene not in the catalogue");
  const std::string file = w->scenes().fileOf(index);
  // Warm: the shared templates are built on the first load and kept for the run.
  if (!w->loadSceneNow(scene, err)) return state.SkipWithError(err.c_str());
  std::vector<double> parse, load;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto j = nlohmann::json::parse(readText(file));
    benchmark::DoNotOptimize(j);
    const auto t1 = Clock::now();
    if (!w->loadSceneNow(scene, err)) return state.SkipWithError(err.c_str());
    const auto t2 = Clock::now();
    parse.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    load.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  const double p = median(parse), l = median(load);
  state.counters["parse_us"] = p;
  state.counters["load_us"] = l;
  state.counters["load/parse"] = p > 0 ? l / p : 0;
  state.counters["objects"] = static_cast<double>(w->sceneOrder().size());
}
BENCHMARK_CAPTURE(BM_LoadVsParse, Level3, "Level3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadVsParse, Level29, "Level29")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadVsParse, Shop, "Shop")->Unit(benchmark::kMillisecond);

// A template of `fan` children, each an instance of the next template, `levels` deep:
// fan^levels leaf objects from a few lines of data.
nlohmann::json fanOutScene(int fan, int levels) {
  nlohmann::json templates = nlohmann::json::object();
  templates["T0"] = {{"name", "Leaf"}};
  for (int l = 1; l <= levels; ++l) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < fan; ++i)
      children.push_back(
          {{"name", "c" + std::to_string(i)}, {"template", "T" + std::to_string(l - 1)}});
    templates["T" + std::to_string(l)] = {{"name", "N"}, {"children", children}};
  }
  return {{"templates", templates},
          {"objects", {{{"name", "Root"}, {"template", "T" + std::to_string(levels)}}}}};
}

void BM_BuildFanOut(benchmark::State& state) {
  const auto scene = fanOutScene(10, static_cast<int>(state.range(0)));
  size_t made = 0;
  for (auto _ : state) {
    ember::Engine w({});
    ember::SceneLoader loader(w);
    ember::SceneLoader::Built built;
    std::string err;
    if (!loader.buildJson(scene, "fan.json", built, err)) return state.SkipWithError(err.c_str());
    w.attachAll(built.roots);
    made = w.sceneOrder().size();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * made));
  state.counters["objects"] = static_cast<double>(made);
}
BENCHMARK(BM_BuildFanOut)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// Unloading a scene of N root objects: items/s should not fall as N grows.
void BM_UnloadRoots(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<ember::Engine>(ember::WorldConfig{});
    for (int i = 0; i < n; ++i) w->createObject("o");
    state.ResumeTiming();
    w.reset();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnloadRoots)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
