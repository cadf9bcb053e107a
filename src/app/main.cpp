// emberstone: the game for players and the same binary for automation (see --help).
//
// A run is set up once in stages (SetUp.h), then main.cpp chooses its driver (Driver.h), which
// advances it step by step until it is over and then closes it (bot result, screenshot, dump,
// store commit). Natively the driver's own loop runs here; in the browser, which must get
// control back every frame, its main loop calls the steps (WebMain.cpp).
#include "app/Run.h"
#include "app/SetUp.h"

using namespace emberstone;

namespace emberstone::app {

namespace {

// The driver for the options given: the bot, a replay, a picture, a window or a run without one.
std::unique_ptr<Driver> chooseDriver(Run& run) {
  if (run.opt.autoplay) {
    run.mode = Run::Mode::Bot;
    return botDriver(run);
  }
  if (!run.opt.screenshot.empty()) {
    run.mode = Run::Mode::Screenshot;
    return screenshotDriver(run);
  }
  if (run.wantWindow) {
    run.mode = Run::Mode::Window;
    return windowDriver(run);
  }
  if (run.replayer) {
    run.mode = Run::Mode::Replay;
    return replayDriver(run);
  }
  run.mode = Run::Mode::Headless;
  return headlessDriver(run);
}

}  // namespace

int setUp(Run& run, int argc, char** argv) {
  int code = readCommandLine(run, argc, argv);
  if (code >= 0) return code;
  code = opensWindowAhead(run) ? setUpBesideWindow(run) : setUpInOrder(run);
  if (code >= 0) return code;
  run.driver = chooseDriver(run);
  if (run.driver) return -1;
  // No driver: the bot was given a scene that is no level (bad input), or the window did not open.
  return run.mode == Run::Mode::Bot ? 2 : 1;
}

bool frameStep(Run& run) {
  return run.driver->step();
}

int finishStep(Run& run) {
  return run.driver->finish();
}

}  // namespace emberstone::app

#ifndef __EMSCRIPTEN__
int main(int argc, char** argv) {
  app::Run run;
  const int early = app::setUp(run, argc, argv);
  if (early >= 0) return early;
  return run.driver->runNatively();
}
#endif
