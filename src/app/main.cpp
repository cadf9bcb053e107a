// emberstone: the game for players and the same binary for automation (see --help).
//
// A run is set up once, then advanced by frame steps until it is over, then closed by the finish
// step (bot result, screenshot, dump, store commit). Natively the steps run in a loop here; in
// the browser, which must get control back every frame, its main loop calls them (WebMain.cpp).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "ads/AdsSettings.h"
#include "app/Run.h"
#include "app/Session.h"
#include "engine/automation/StateDump.h"
#include "engine/base/Stop.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/media/Audio.h"
#include "engine/replay/SessionArchive.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"

using namespace emberstone;

namespace emberstone::app {

namespace {

// A player's window sessions are kept as recordings natively; the page keeps none (its files
// live in the browser's storage, beside the store).
#ifdef __EMSCRIPTEN__
constexpr bool kKeepsSessions = false;
#else
constexpr bool kKeepsSessions = true;
#endif

bool displayPresent(std::string& why) {
#if defined(EMBER_WINDOW) && !defined(__EMSCRIPTEN__)
  const ember::sdl::BackEnd* window = app::windowBackEnd(why);
  return window && window->displayAvailable(why);
#elif defined(EMBER_WINDOW)
  (void)why;
  return true;  // the page's canvas
#else
  why = "this build has no window back end";
  return false;
#endif
}

}  // namespace

int setUp(Run& run, int argc, char** argv) {
  app::Options& opt = run.opt;
  std::string error;
  if (!app::parseCommandLine(argc, argv, opt, error)) {
    std::fprintf(stderr, "emberstone: %s\n%s", error.c_str(), app::usage());
    return 2;
  }
  if (opt.help) {
    std::fputs(app::help(), stdout);
    return 0;
  }
  // A termination signal ends the run as a quit does: exit dump and store commit included.
  ember::stopOnTerminationSignals();
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);  // a reader gone from `--dump -` is a write error, not a death
#endif

  // A replay brings its own seed, first scene and store (in memory: a replay never writes the
  // player's progress).
  const bool replaying = !opt.replay.empty();
  if (replaying && !app::readReplay(opt.replay, opt.replayPartial, run.replay, error)) {
    std::fprintf(stderr, "emberstone: %s\n", error.c_str());
    return 2;
  }

  ember::WorldConfig cfg;
  cfg.contentDir = opt.contentDir.empty() ? std::string(EMBER_CONTENT_DIR) : opt.contentDir;
  cfg.dataDir = opt.dataDirGiven ? opt.dataDir : app::defaultDataDir();
  cfg.seed = opt.seed;
  if (replaying) {
    if (!app::checkReplayContent(run.replay, opt.replay, cfg.contentDir, error)) {
      std::fprintf(stderr, "emberstone: %s\n", error.c_str());
      return 2;
    }
    cfg.seed = run.replay.header.seed;
    cfg.dataDir.clear();
  }
  run.world = std::make_unique<ember::Engine>(cfg);
  ember::Engine& world = *run.world;
  world.log().setEcho(false);
  // Bad content or a scene that cannot load is bad input, like a bad option: exit 2.
  if (!world.loadContent(error)) {
    std::fprintf(stderr, "emberstone: %s\n", error.c_str());
    return 2;
  }
  const bool adsFromContent =
      replaying ? (run.replay.header.flags & ember::kAdsFromContent) != 0 : !opt.contentDir.empty();
  if (adsFromContent) {
    // The ad identifiers are settings shipped with the content.
    std::string adsError;
    if (!emberstone::useAdsSettingsFile(cfg.contentDir + "/settings/ads.json", adsError))
      world.log().line(adsError);
  }
  if (opt.listScenes) {
    const auto& e = world.scenes().entries();
    for (size_t i = 0; i < e.size(); ++i) std::printf("%zu %s\n", i, e[i].name.c_str());
    return 0;
  }

  // The script is read and checked whole before anything runs.
  if (!opt.script.empty()) {
    run.script = std::make_unique<ember::Script>();
    if (!ember::Script::load(opt.script, *run.script, error)) {
      std::fprintf(stderr, "emberstone: %s\n", error.c_str());
      return 2;
    }
  }

  const bool wantWindow = !opt.headless && opt.screenshot.empty();
  if (wantWindow) {
    std::string why;
    if (!displayPresent(why)) {
      std::fprintf(stderr,
                   "emberstone: no display available (%s); run without a window with "
                   "--headless (e.g. emberstone --headless --frames 600 --dump state.json)\n",
                   why.c_str());
      return 1;
    }
  }
#ifdef EMBER_WINDOW
  if ((!opt.screenshot.empty() || wantWindow) && !(run.backEnd = app::windowBackEnd(error))) {
    std::fprintf(stderr, "emberstone: %s\n", error.c_str());
    return 1;
  }
#else
  if (!opt.screenshot.empty()) {
    std::fprintf(stderr, "emberstone: this build cannot draw screenshots (no SDL)\n");
    return 1;
  }
#endif
#ifndef EMBER_BOT
  if (opt.autoplay) {
    std::fprintf(stderr, "emberstone: this build has no bot\n");
    return 2;
  }
#endif

  // The screen as --size gives it (the 1280x720 reference by default): without a window, dumped
  // positions of anchored controls and a script's fingers agree with a screenshot of that size.
  ember::ScreenMetrics screen;
  screen.width = static_cast<float>(opt.width);
  screen.height = static_cast<float>(opt.height);
  world.ui().setScreen(screen);

  // A player's window keeps no sound-cue record unless a dump or a script will read it.
  if (wantWindow && !replaying)
    world.audio().setRecording(!opt.dump.empty() || run.script != nullptr);

  if (replaying && world.scenes().indexOf(run.replay.header.startScene) < 0) {
    std::fprintf(stderr,
                 "emberstone: cannot replay '%s': it starts in scene %s, which is not in "
                 "the scene catalogue\n",
                 opt.replay.c_str(), ember::quoteInput(run.replay.header.startScene).c_str());
    return 2;
  }
  const std::string first = replaying           ? run.replay.header.startScene
                            : opt.scene.empty() ? world.scenes().startScene()
                                                : opt.scene;
  // Recording starts right before the first scene: --record FILE, or a player's window session.
  if (replaying) {
    world.audio().setRecording(run.replay.header.flags & ember::kRecordedSounds);
    run.replayer = std::make_unique<ember::Replayer>(world, run.replay);
    run.replayer->restoreStart();
  } else if (!opt.record.empty() || (wantWindow && kKeepsSessions)) {
    std::string why;
    run.recorder = app::startRecording(world, opt.record, first, adsFromContent, why);
    if (!run.recorder && !opt.record.empty()) {
      std::fprintf(stderr, "emberstone: %s\n", why.c_str());
      return 1;
    }
    if (!run.recorder)
      std::fprintf(stderr, "emberstone: this session is not kept: %s\n", why.c_str());
    if (run.recorder && wantWindow) run.recorder->followSystemClock(true);
  }

  if (!world.loadSceneNow(first, error)) {
    std::fprintf(stderr, "emberstone: %s\n", error.c_str());
    return 2;
  }

#ifdef EMBER_BOT
  if (opt.autoplay) {
    if (!Bot::isLevel(world)) {
      std::fprintf(stderr,
                   "emberstone: --autoplay plays a level, and '%s' is not one (it has no ninja); "
                   "try --scene Level1\n",
                   world.sceneName().c_str());
      return 2;
    }
    // The bot plays the level with a player's controls (--bot: the on-screen ones or the keys);
    // one line per level played. With --screenshot the picture is the level as the bot leaves
    // it.
    BotInput input = BotInput::Touch;
    parseBotInput(opt.bot, input);
    run.bot = std::make_unique<Bot>(world, opt.frames >= 0 ? opt.frames : Bot::kMaxFrames, input);
    run.mode = Run::Mode::Bot;
    return -1;
  }
#endif

  run.automation = std::make_unique<ember::Automation>(world, run.script.get(), opt.frames);
  run.perFrame = [&run](ember::Engine&) {
    // A replay stops on a termination signal as any run does (the exit dump still happens).
    if (run.replayer) return !ember::stopRequested() && run.replayer->beforeFrame();
    std::string err;
    switch (run.automation->beforeFrame(err)) {
      case ember::Automation::Step::Frame:
        return true;
      case ember::Automation::Step::Stop:
        return false;
      case ember::Automation::Step::Error:
        std::fprintf(stderr, "emberstone: %s\n", err.c_str());
        run.code = 2;
        return false;
    }
    return false;
  };

  if (!opt.screenshot.empty()) {
    run.mode = Run::Mode::Screenshot;  // headless frames, then the picture in the finish step
  } else if (wantWindow) {
#ifdef EMBER_WINDOW
    ember::sdl::Options wo;
    wo.width = opt.width;
    wo.height = opt.height;
    wo.watchOnly = replaying;  // a replay plays the recorded inputs, not the watcher's
    wo.speed = opt.speed;
    run.window = run.backEnd->openSession(world, wo, run.perFrame);
    if (!run.window) return 1;
    run.mode = Run::Mode::Window;
#endif
  } else {
    run.mode = Run::Mode::Headless;
  }
  return -1;
}

bool frameStep(Run& run) {
  switch (run.mode) {
    case Run::Mode::Bot:
#ifdef EMBER_BOT
      if (ember::stopRequested() || !run.bot->beforeFrame()) return false;
      run.world->frame();
      return true;
#else
      return false;
#endif
    case Run::Mode::Window:
#ifdef EMBER_WINDOW
      return run.window->step();
#else
      return false;
#endif
    case Run::Mode::Headless:
    case Run::Mode::Screenshot:
      if (!run.perFrame(*run.world)) return false;
      run.world->frame();
      return true;
  }
  return false;
}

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

int finishStep(Run& run) {
  int code = run.code;
#ifdef EMBER_WINDOW
  run.window.reset();  // the window closes before the dump is written
#endif
#ifdef EMBER_BOT
  if (run.mode == Run::Mode::Bot) {
    const auto r = run.bot->result();
    const std::string line =
        r.scene + " " + (r.finished ? "finished" : (r.lives <= 0 ? "gameover" : "unfinished")) +
        " lives=" + std::to_string(r.lives) + " frames=" + std::to_string(r.frames);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    code = r.finished ? 0 : 3;
#ifdef EMBER_WINDOW
    std::string error;
    if (!run.opt.screenshot.empty() &&
        !run.backEnd->screenshot(*run.world, run.opt.screenshot, 0, run.opt.width, run.opt.height,
                                 run.perFrame, error)) {
      std::fprintf(stderr, "emberstone: %s\n", error.c_str());
      code = 1;
    }
#endif
    finishRecording(run, code, line);
    if (!writeDump(run)) code = 1;
    run.bot.reset();
    run.world.reset();
    return code;
  }
#endif
  bool pictureFailed = false;
#ifdef EMBER_WINDOW
  if (run.mode == Run::Mode::Screenshot) {
    std::string error;
    if (!run.backEnd->screenshot(*run.world, run.opt.screenshot, 0, run.opt.width, run.opt.height,
                                 run.perFrame, error)) {
      std::fprintf(stderr, "emberstone: %s\n", error.c_str());
      code = 1;
      pictureFailed = true;
    }
  }
#endif
  // A replay that went its own way still writes its dump: that is where to look.
  const int replayed =
      run.replayer ? app::finishReplay(*run.world, *run.replayer, run.replay, run.opt.replay) : 0;
  finishRecording(run, code, {});
  if (!pictureFailed && !writeDump(run)) code = 1;  // no dump after a failed picture
  if (run.replayer && code == 0) code = replayed;
  run.replayer.reset();
  run.automation.reset();
  run.world.reset();  // commits the store
  return code;
}

}  // namespace emberstone::app

#ifndef __EMSCRIPTEN__
int main(int argc, char** argv) {
  app::Run run;
  const int early = app::setUp(run, argc, argv);
  if (early >= 0) return early;
  if (run.mode == app::Run::Mode::Window) {
#ifdef EMBER_WINDOW
    for (;;) {
      const double start = run.window->seconds();
      if (!app::frameStep(run)) break;
      run.window->pace(start);
    }
#endif
  } else if (run.opt.realtime &&
             (run.mode == app::Run::Mode::Headless || run.mode == app::Run::Mode::Bot)) {
    // Frame N starts N/60 s after the first, as in a window; a late frame is not caught up.
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(ember::Time::kFrame));
    auto next = Clock::now();
    do {
      std::this_thread::sleep_until(next);
      next = std::max(next + frame, Clock::now());
    } while (app::frameStep(run));
  } else {
    while (app::frameStep(run)) {
    }
  }
  return app::finishStep(run);
}
#endif
