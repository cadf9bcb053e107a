// A player's window: one display frame a step, with as many logic frames as are due, each after
// the script's commands (or, for a replay watched in a window, the recording's inputs: the
// watcher's own keys and clicks do not play).
#include "app/Run.h"
#include "app/RunEnd.h"

namespace emberstone::app {

#ifdef EMBER_HAVE_SDL
namespace {

// What the window itself is made with.
ember::sdl::Options windowShape(const Run& run) {
  ember::sdl::Options wo;
  wo.width = run.opt.width;
  wo.height = run.opt.height;
  return wo;
}

class WindowDriver final : public Driver {
 public:
  explicit WindowDriver(Run& run)
      : Driver(run),
        automation_(*run.world, run.script.get(), run.opt.frames),
        feed_(run.replayer ? replayFeed(run) : scriptFeed(automation_, code_, run)) {}

  bool open() {
    // A shared run starts where its attempt's level loaded: what comes before runs at once.
    if (run_.replayer)
      while (run_.world->time().frame() < static_cast<uint64_t>(run_.opt.replayFrom) &&
             feed_(*run_.world))
        run_.world->frame();
    startFeedback(run_);
    ember::sdl::Options wo = windowShape(run_);
    wo.layers = feedbackLayers(run_);
    wo.watchOnly = run_.replayer != nullptr;
    wo.speed = run_.opt.speed;
    window_ = run_.backEnd->openSession(*run_.world, wo, feed_, std::move(run_.windowAhead));
    run_.window = window_.get();
    return window_ != nullptr;
  }

  bool step() override {
    if (run_.watcher) {  // a watched attempt moves on with real time, under the watch bar
      const double now = window_->seconds();
      run_.watcher->display(*window_, last_ > 0 ? now - last_ : 0);
      last_ = now;
    }
    return window_->step();
  }

  int finish() override {
    run_.window = nullptr;
    window_.reset();  // the window closes before the dump is written
    const int replayed = run_.replayer ? replayVerdict(run_) : 0;
    int code = endRun(run_, code_, {});
    if (run_.replayer && code == 0) code = replayed;
    closeWorld(run_);
    return code;
  }

  // Paced by the display: each step is one picture.
  int runNatively() override {
    for (;;) {
      const double start = window_->seconds();
      if (!step()) break;
      window_->pace(start);
    }
    return finish();
  }

 private:
  int code_ = 0;  // set by a failing script line
  ember::Automation automation_;
  Feed feed_;
  std::unique_ptr<ember::sdl::Session> window_;
  double last_ = 0;  // seconds() at the last step
};

}  // namespace

std::unique_ptr<Driver> windowDriver(Run& run) {
  auto d = std::make_unique<WindowDriver>(run);
  if (!d->open()) return nullptr;
  return d;
}

void openWindowAhead(Run& run) {
  if (run.backEnd) run.windowAhead = run.backEnd->openWindow(windowShape(run));
}
#else
std::unique_ptr<Driver> windowDriver(Run&) {
  return nullptr;  // no window back end in this build: findBackEnd has said so already
}

void openWindowAhead(Run&) {}
#endif

}  // namespace emberstone::app
