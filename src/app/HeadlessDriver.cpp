// A run without a window: the script's commands due before each logic frame (none without a
// script), then the frame, until the script, --frames or a quit ends it.
#include "app/Run.h"
#include "app/RunEnd.h"

namespace emberstone::app {

namespace {

class HeadlessDriver final : public Driver {
 public:
  explicit HeadlessDriver(Run& run)
      : Driver(run),
        automation_(*run.world, run.script.get(), run.opt.frames),
        feed_(scriptFeed(automation_, code_, run)) {}

  bool step() override {
    if (!feed_(*run_.world)) return false;
    run_.world->frame();
    return true;
  }

  int finish() override {
    const int code = endRun(run_, code_, {});
    closeWorld(run_);
    return code;
  }

 private:
  int code_ = 0;  // set by a failing script line
  ember::Automation automation_;
  Feed feed_;
};

}  // namespace

std::unique_ptr<Driver> headlessDriver(Run& run) {
  return std::make_unique<HeadlessDriver>(run);
}

}  // namespace emberstone::app
