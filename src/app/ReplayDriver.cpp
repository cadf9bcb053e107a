// A recording played back without a window: its inputs due before each logic frame, then the
// frame, until it is played out; the exit code is the recorded run's when the replay ends in the
// same state.
#include "app/Run.h"
#include "app/RunEnd.h"

namespace emberstone::app {

namespace {

class ReplayDriver final : public Driver {
 public:
  explicit ReplayDriver(Run& run) : Driver(run), feed_(replayFeed(run)) {}

  bool step() override {
    if (!feed_(*run_.world)) return false;
    run_.world->frame();
    return true;
  }

  int finish() override {
    // A replay that went its own way still writes its dump: that is where to look.
    const int replayed = replayVerdict(run_);
    int code = endRun(run_, 0, {});
    if (code == 0) code = replayed;
    closeWorld(run_);
    return code;
  }

 private:
  Feed feed_;
};

}  // namespace

std::unique_ptr<Driver> replayDriver(Run& run) {
  return std::make_unique<ReplayDriver>(run);
}

}  // namespace emberstone::app
