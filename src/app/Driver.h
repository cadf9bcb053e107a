// How a run advances and ends: one driver for each kind of run, behind one small interface.
// main.cpp chooses the driver once the shared set-up (SetUp.h) has loaded the first scene.
//
//   headless    the script's commands (or none), then a logic frame, until the script or
//               --frames ends the run
//   replay      a recording's inputs, then a logic frame, until the recording is played out
//   bot         the bot's keys, then a logic frame, until the level is over (--autoplay)
//   screenshot  headless frames, then the picture (--screenshot)
//   window      a player's window, one display frame a step (a replay in a window watches it)
//
// The native loop is the driver's own (runNatively); the browser's main loop (WebMain.cpp) calls
// step() once or more per browser frame and finish() at the end.
#pragma once

#include <memory>

namespace emberstone::app {

struct Run;

class Driver {
 public:
  explicit Driver(Run& run) : run_(run) {}
  virtual ~Driver() = default;
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // One step: a logic frame, or a display frame in a window. False once the run is over.
  virtual bool step() = 0;
  // Closes the run: its result, picture, recording, store commit and exit dump. Returns the exit
  // code.
  virtual int finish() = 0;
  // Steps until the run is over, then finishes it. With --realtime, frame N starts N/60 s after
  // the first, as in a window; a late frame is not caught up.
  virtual int runNatively();

 protected:
  Run& run_;
};

// Each takes a run whose first scene is loaded.
std::unique_ptr<Driver> headlessDriver(Run& run);
std::unique_ptr<Driver> replayDriver(Run& run);
std::unique_ptr<Driver> botDriver(Run& run);
std::unique_ptr<Driver> screenshotDriver(Run& run);
// Null when the window cannot be opened (said on stderr).
std::unique_ptr<Driver> windowDriver(Run& run);
// The window driver's window and renderer, made before the first scene is there (run.backEnd
// found); the driver takes them over. Nothing when they cannot be made: the driver then tries
// again and says why.
void openWindowAhead(Run& run);

}  // namespace emberstone::app
