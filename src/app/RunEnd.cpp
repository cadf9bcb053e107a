#include "app/RunEnd.h"

#include <cstdio>

#include "app/Feedback.h"
#include "app/Progress.h"
#include "app/Run.h"
#include "app/Session.h"
#include "engine/automation/StateDump.h"
#include "engine/base/Stop.h"
#include "engine/store/Prefs.h"

namespace emberstone::app {

namespace {

// The store's commit, first of what happens at exit once the final state is known, so that no
// failure after it (the recording's disk, the dump's) can lose the run's changes. A final save
// that fails fails the run.
void commitStore(Run& run, int& code) {
  if (run.world->prefs().commit()) return;
  std::fprintf(stderr, "emberstone: the last changes could not be saved\n");
  if (code == 0) code = 1;
}

// Ends the recording with the run's exit code and result line: its end record is taken before the
// store's commit (whose failure adds a log line that a replay, with its store in memory, would not
// have) and written after it. A recording asked for and not written whole fails the run.
void finishRecording(Run& run, int& code, const std::string& result) {
  if (!run.recorder) return commitStore(run, code);
  const int recorded = code;
  run.recorder->end(recorded, result);
  commitStore(run, code);
  std::string why;
  if (!run.recorder->finish(why)) {
    std::fprintf(stderr, "emberstone: %s\n", why.c_str());
    if (!run.opt.record.empty() && code == 0) code = 1;
  }
  run.recorder.reset();
}

// The exit dump, after the store's commit. False when the dump failed (said on stderr).
bool writeDump(Run& run) {
  if (run.opt.dump.empty()) return true;
  std::string err;
  if (ember::writeStateDump(*run.world, run.opt.dump, err)) return true;
  std::fprintf(stderr, "emberstone: %s\n", err.c_str());
  return false;
}

}  // namespace

Feed scriptFeed(ember::Automation& automation, int& code, Run& run) {
  return [&automation, &code, &run](ember::Engine& world) {
    serviceProgress(world, automation, run.opt.progressFile);
    if (run.watcher) run.watcher->beforeFrame(automation);
    std::string err;
    switch (automation.beforeFrame(err)) {
      case ember::Automation::Step::Frame:
        return true;
      case ember::Automation::Step::Stop:
        return false;
      case ember::Automation::Step::Error:
        std::fprintf(stderr, "emberstone: %s\n", err.c_str());
        code = 2;
        return false;
    }
    return false;
  };
}

Feed replayFeed(Run& run) {
  return [&run](ember::Engine&) { return !ember::stopRequested() && run.replayer->beforeFrame(); };
}

void startFeedback(Run& run) {
#ifdef EMBER_HAVE_SDL
  run.feedback = std::make_unique<ember::Feedback>(*run.world, feedbackRules());
#else
  (void)run;
#endif
}

std::vector<ember::DrawLayer*> feedbackLayers(Run& run) {
#ifdef EMBER_HAVE_SDL
  if (run.feedback) return {&run.feedback->effects()};
#else
  (void)run;
#endif
  return {};
}

bool drawPicture(Run& run, const Feed& feed) {
#ifdef EMBER_HAVE_SDL
  std::string error;
  if (run.backEnd->screenshot(*run.world, run.opt.screenshot, 0, run.opt.width, run.opt.height,
                              feed, error, feedbackLayers(run),
                              run.watcher ? run.watcher->shown() : nullptr))
    return true;
  std::fprintf(stderr, "emberstone: %s\n", error.c_str());
#else
  (void)run;
  (void)feed;
#endif
  return false;
}

int endRun(Run& run, int code, const std::string& result, bool dump) {
  finishRecording(run, code, result);
  if (dump && !writeDump(run)) code = 1;
  return code;
}

int replayVerdict(Run& run) {
  return app::finishReplay(*run.world, *run.replayer, run.replay, run.opt.replay);
}

void closeWorld(Run& run) {
  run.replayer.reset();
#ifdef EMBER_HAVE_SDL
  run.feedback.reset();  // before the world it watches
#endif
  run.world.reset();
}

}  // namespace emberstone::app
