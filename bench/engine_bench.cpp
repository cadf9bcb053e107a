// Engine core figures: timed sequences against a bare coroutine, a frame of 500 objects, and
// loading a scene of 500 objects against the bare JSON parse of the same text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/base/Compat.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TypeRegistry.h"

namespace {

// --- a bare C++20 coroutine doing the same work: start, suspend once, resume, finish.
struct Bare {
  struct promise_type {
    double wake = 0;
    Bare get_return_object() {
      return Bare{ember::coro::handle<promise_type>::from_promise(*this)};
    }
    ember::coro::suspend_always initial_suspend() noexcept { return {}; }
    ember::coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    ember::coro::suspend_always await_transform(double s) {
      wake = s;
      return {};
    }
  };
  ember::coro::handle<promise_type> h;
};

Bare bareSequence(int* counter) {
  ++*counter;
  co_await 0.1;
  ++*counter;
}

void BM_BareCoroutine(benchmark::State& state) {
  int counter = 0;
  for (auto _ : state) {
    Bare b = bareSequence(&counter);
    b.h.resume();  // to the wait
    b.h.resume();  // past the wait
    b.h.destroy();
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_BareCoroutine);

class Counter : public ember::Component {
 public:
  int n = 0;
  ember::Task once() {
    ++n;
    co_await ember::Seconds{0.0};
    ++n;
  }
  void onUpdate() override { ++n; }
};
const ember::Registrar<Counter> kCounter("BenchCounter", [](auto&) {});

// Start + one scaled wait + finish, through the scheduler (one frame resumes the whole batch).
void BM_TimedSequence(benchmark::State& state) {
  ember::Engine w({});
  auto& o = w.createObject("o");
  auto& c =
      static_cast<Counter&>(o.addComponent(ember::TypeRegistry::global().create("BenchCounter")));
  const int batch = 64;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) c.startSequence("Countdown", c.once());
    w.scheduler().resumeDue();  // not yet due: a wait always spans a frame
    w.mutableTime().clock.frame++;
    w.scheduler().resumeDue();
  }
  state.SetItemsProcessed(state.iterations() * batch);
  benchmark::DoNotOptimize(c.n);
}
BENCHMARK(BM_TimedSequence);

// A whole frame with 60 sequence starts, as the level countdown does every frame.
void BM_FrameWith60SequenceStarts(benchmark::State& state) {
  ember::Engine w({});
  auto& o = w.createObject("o");
  auto& c =
      static_cast<Counter&>(o.addComponent(ember::TypeRegistry::global().create("BenchCounter")));
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) c.startSequence("Countdown", c.once());
    w.frame();
  }
}
BENCHMARK(BM_FrameWith60SequenceStarts);

void BM_Frame500Objects(benchmark::State& state) {
  ember::Engine w({});
  for (int i = 0; i < 500; ++i)
    w.createObject("o" + std::to_string(i))
        .addComponent(ember::TypeRegistry::global().create("BenchCounter"));
  w.frame();
  for (auto _ : state) w.frame();
  state.SetItemsProcessed(state.iterations() * 500);  // items/s -> ns per object
}
BENCHMARK(BM_Frame500Objects);

std::string scene500() {
  nlohmann::json objs = nlohmann::json::array();
  for (int i = 0; i < 500; ++i)
    objs.push_back({{"name", "o" + std::to_string(i)},
                    {"position", {i * 0.5, 1.0, 0.0}},
                    {"tag", "enemy"},
                    {"components", {{{"type", "BenchCounter"}}}}});
  return nlohmann::json{{"objects", objs}}.dump();
}

void BM_ParseScene500Json(benchmark::State& state) {
  const std::string text = scene500();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseScene500Json)->Unit(benchmark::kMillisecond);

void BM_LoadScene500(benchmark::State& state) {
  const std::string text = scene500();
  for (auto _ : state) {
    ember::Engine w({});
    ember::SceneLoader loader(w);
    ember::SceneLoader::Built built;
    std::string err;
    const auto j = nlohmann::json::parse(text);
    if (!loader.buildJson(j, "bench.json", built, err)) state.SkipWithError(err.c_str());
    w.attachAll(built.roots);
  }
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

}  // namespace
