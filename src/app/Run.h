// One run of the game, shared by the native main() and the browser's main loop:
//
//   app::Run run;
//   int early = app::setUp(run, argc, argv);   // >= 0: the run is already over, with that code
//   while (app::frameStep(run)) {}             // or one call per browser frame
//   int code = app::finishStep(run);           // bot line, screenshot, dump, store commit
#pragma once

#include <functional>
#include <memory>

#include "app/CommandLine.h"
#if __has_include("bot/Bot.h")
#include "bot/Bot.h"
#define EMBER_BOT 1
#endif
#include "engine/automation/Automation.h"
#include "engine/automation/Recorder.h"
#include "engine/automation/Replayer.h"
#include "engine/replay/Recording.h"
#include "engine/scene/Engine.h"
#if defined(EMBER_HAVE_SDL) && __has_include("engine/sdl/SdlApp.h")
#include "app/WindowBackEnd.h"
#define EMBER_WINDOW 1
#endif

namespace emberstone::app {

struct Run {
  // Headless: one logic frame a step. Window: one display frame a step. Screenshot: headless
  // frames, the picture drawn at the finish. Bot: the bot's keys, then one logic frame a step.
  enum class Mode { Headless, Window, Screenshot, Bot };
  Mode mode = Mode::Headless;
  Options opt;
  std::unique_ptr<ember::Engine> world;
  std::unique_ptr<ember::Script> script;
  std::unique_ptr<ember::Automation> automation;
  std::function<bool(ember::Engine&)> perFrame;  // the automation step before each logic frame
#ifdef EMBER_BOT
  std::unique_ptr<Bot> bot;
#endif
#ifdef EMBER_WINDOW
  const ember::sdl::BackEnd* backEnd = nullptr;  // for a window or a screenshot
  std::unique_ptr<ember::sdl::Session> window;
#endif
  int code = 0;  // set by a failing script line
  // Recording (--record FILE, a player's window session) or replaying (--replay FILE); after the
  // world, so that they go first.
  ember::Recording replay;
  std::unique_ptr<ember::Recorder> recorder;
  std::unique_ptr<ember::Replayer> replayer;
};

// Reads the command line, loads the content and the first scene, opens the window where one is
// wanted. Returns the exit code when the run is already over (help, a list, an error), else -1.
int setUp(Run& run, int argc, char** argv);
// Advances the run by one step; false once it is over.
bool frameStep(Run& run);
// Closes the run (window, bot result, screenshot, dump, store commit); returns the exit code.
int finishStep(Run& run);

}  // namespace emberstone::app
