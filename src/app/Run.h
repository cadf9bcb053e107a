// One run of the game, shared by the native main() and the browser's main loop:
//
//   app::Run run;
//   int early = app::setUp(run, argc, argv);   // >= 0: the run is already over, with that code
//   while (app::frameStep(run)) {}             // or one call per browser frame
//   int code = app::finishStep(run);           // bot line, screenshot, dump, store commit
//
// The set-up goes in stages (SetUp.h), shared by every kind of run; then main.cpp chooses the
// run's driver (Driver.h), which steps it and closes it.
#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/Watcher.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Recorder.h"
#include "engine/automation/Replayer.h"
#include "engine/replay/Recording.h"
#include "engine/scene/Engine.h"
#ifdef EMBER_HAVE_SDL
#include "app/WindowBackEnd.h"
#include "engine/render/Feedback.h"
#endif

namespace emberstone::app {

struct Run {
  // Headless and Replay: one logic frame a step. Window: one display frame a step. Screenshot:
  // headless frames, the picture drawn at the finish. Bot: the bot's keys, then one logic frame.
  enum class Mode { Headless, Replay, Window, Screenshot, Bot };
  Mode mode = Mode::Headless;
  Options opt;
  std::unique_ptr<ember::Engine> world;
  std::unique_ptr<ember::Script> script;
  bool wantWindow = false;      // a player's window (neither --headless nor --screenshot)
  bool adsFromContent = false;  // the ad identifiers come from the content's settings
#ifdef EMBER_HAVE_SDL
  const ember::sdl::BackEnd* backEnd = nullptr;  // for a window or a screenshot
  ember::sdl::Session* window =
      nullptr;  // the window driver's, while it is open (the page reads it)
  // A player's window opened while the content loaded (SetUp.h), until its session takes it.
  std::unique_ptr<ember::sdl::Window> windowAhead;
  // The drawn-only feedback effects, made only for a run that draws (a window, a picture).
  std::unique_ptr<ember::Feedback> feedback;
#endif
  // Recording (--record FILE, a player's window session) or replaying (--replay FILE); after the
  // world, so that they go first.
  ember::Recording replay;
  std::unique_ptr<ember::Recorder> recorder;
  std::unique_ptr<ember::Replayer> replayer;
  std::unique_ptr<Watcher> watcher;  // a run that is not a replay: the attempt watched again
  std::unique_ptr<Driver> driver;    // last: it goes before what it drives
};

// Reads the command line, loads the content and the first scene, opens the window where one is
// wanted. Returns the exit code when the run is already over (help, a list, an error), else -1.
int setUp(Run& run, int argc, char** argv);
// Advances the run by one step; false once it is over.
bool frameStep(Run& run);
// Closes the run (window, bot result, screenshot, dump, store commit); returns the exit code.
int finishStep(Run& run);

}  // namespace emberstone::app
