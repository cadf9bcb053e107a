// What recording a session costs: a Level1 frame with a busy player's input (a finger moving
// every frame, keys going down and up) with and without the recorder, the recorder's own share
// per input event, and the content's hash taken at the start. The file goes to the temporary
// directory; the writer thread does the writing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/automation/Recorder.h"
#include "engine/input/Input.h"
#include "engine/replay/ContentHash.h"
#include "engine/scene/Engine.h"

namespace {

namespace fs = std::filesystem;

std::string benchFile() {
  return (fs::temp_directory_path() / ("ember-bench-" + std::to_string(getpid()) + ".rec"))
      .string();
}

struct Session {
  std::unique_ptr<ember::Engine> world;
  std::unique_ptr<ember::Recorder> recorder;

  // Level1 at its start, recorded or not.
  bool begin(bool record, std::string& error) {
    recorder.reset();
    world = std::make_unique<ember::Engine>(ember::WorldConfig{EMBER_CONTENT_DIR, "", 3});
    if (!world->loadContent(error)) return false;
    if (record) {
      ember::RecordingHeader h;
      if (!ember::Recorder::startOf(*world, "Level1", 0, h, error)) return false;
      recorder = std::make_unique<ember::Recorder>(*world);
      if (!recorder->open(benchFile(), h, error)) return false;
    }
    return world->loadSceneNow("Level1", error);
  }
  // The inputs of one frame: the finger always moving, a key every few frames.
  void input(uint64_t f) {
    ember::Input& in = world->input();
    const float x = -400 + static_cast<float>(f % 240);
    if (f % 240 == 0) in.pointerDown(1, {x, -200});
    in.pointerMove(1, {x, -200 + static_cast<float>(f % 7)});
    if (f % 240 == 200) in.pointerUp(1, {x, -200});
    if (f % 8 == 0) in.keyEvent(ember::Key::F, true);
    if (f % 8 == 4) in.keyEvent(ember::Key::F, false);
  }
};

// state.range(0): 1 with the recorder. A level runs 2400 frames, then starts again (untimed).
void BM_Level1Frame(benchmark::State& state) {
  Session s;
  std::string error;
  uint64_t f = 0;
  if (!s.begin(state.range(0) != 0, error)) return state.SkipWithError(error.c_str());
  for (auto _ : state) {
    if (++f % 2400 == 0) {
      state.PauseTiming();
      if (!s.begin(state.range(0) != 0, error)) return state.SkipWithError(error.c_str());
      state.ResumeTiming();
    }
    s.input(f);
    s.world->frame();
  }
  if (s.recorder) {
    state.counters["bytes/min"] = benchmark::Counter(static_cast<double>(s.recorder->bytes()) *
                                                     3600.0 / static_cast<double>(f % 2400 + 1));
    s.recorder.reset();
  }
  fs::remove(benchFile());
}
BENCHMARK(BM_Level1Frame)->Arg(0)->Arg(1)->ArgName("recording")->Unit(benchmark::kMicrosecond);

// The recorder alone: one key event handed over and the frame's end, per iteration.
void BM_RecordOneInputAndFrameEnd(benchmark::State& state) {
  ember::Engine w({EMBER_CONTENT_DIR, "", 3});
  std::string error;
  ember::RecordingHeader h;
  if (!w.loadContent(error) || !ember::Recorder::startOf(w, "Level1", 0, h, error))
    return state.SkipWithError(error.c_str());
  ember::Recorder rec(w);
  if (!rec.open(benchFile(), h, error)) return state.SkipWithError(error.c_str());
  bool down = false;
  for (auto _ : state) {
    rec.key(ember::Key::F, down = !down, ember::KeySource::Keyboard);
    ++w.mutableTime().clock.frame;  // a frame without the game in it
    rec.frameEnded();
  }
  fs::remove(benchFile());
}
BENCHMARK(BM_RecordOneInputAndFrameEnd);

// The content's identity, taken once when a recorded session starts (and when a replay checks it).
void BM_ContentHash(benchmark::State& state) {
  uint64_t h = 0;
  std::string error;
  for (auto _ : state)
    if (!ember::contentHash(EMBER_CONTENT_DIR, h, error)) return state.SkipWithError(error.c_str());
  benchmark::DoNotOptimize(h);
}
BENCHMARK(BM_ContentHash)->Unit(benchmark::kMillisecond);

}  // namespace
