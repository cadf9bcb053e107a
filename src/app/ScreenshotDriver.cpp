// A picture of the game (--screenshot FILE.png): headless logic frames as a script and --frames
// run them, then the picture, drawn off-screen; no exit dump after a picture that failed.
#include "app/Run.h"
#include "app/RunEnd.h"

namespace emberstone::app {

namespace {

class ScreenshotDriver final : public Driver {
 public:
  explicit ScreenshotDriver(Run& run)
      : Driver(run),
        automation_(*run.world, run.script.get(), run.opt.frames),
        feed_(scriptFeed(automation_, code_, run)) {
    startFeedback(run);  // the picture shows the effects of the last frames
  }

  bool step() override {
    if (!feed_(*run_.world)) return false;
    run_.world->frame();
    return true;
  }

  int finish() override {
    const bool drawn = drawPicture(run_, feed_);
    const int code = endRun(run_, drawn ? code_ : 1, {}, drawn);
    closeWorld(run_);
    return code;
  }

  // As fast as the frames go, --realtime or not: nobody watches them.
  int runNatively() override {
    while (step()) {
    }
    return finish();
  }

 private:
  int code_ = 0;  // set by a failing script line
  ember::Automation automation_;
  Feed feed_;
};

}  // namespace

std::unique_ptr<Driver> screenshotDriver(Run& run) {
  return std::make_unique<ScreenshotDriver>(run);
}

}  // namespace emberstone::app
