#include "app/SetUp.h"

#include <csignal>
#include <cstdio>
#include <future>
#ifdef __GLIBC__  // (defined by the headers above)
#include <malloc.h>
#endif

#include "ads/AdsSettings.h"
#include "app/Run.h"
#include "app/Session.h"
#include "engine/automation/Commands.h"
#include "engine/base/Stop.h"
#include "engine/content/SceneCatalogue.h"
#include "engine/media/Audio.h"
#include "engine/replay/SessionArchive.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"

namespace emberstone::app {

namespace {

// A player's window sessions are kept as recordings natively; the page keeps none (its files
// live in the browser's storage, beside the store), but records its session in memory, which
// Watch and Share read.
#ifdef __EMSCRIPTEN__
constexpr bool kKeepsSessions = false;
#else
constexpr bool kKeepsSessions = true;
#endif
constexpr const char* kPageSession = "/tmp/emberstone-session.rec";

int fail(int code, const std::string& error) {
  std::fprintf(stderr, "emberstone: %s\n", error.c_str());
  return code;
}

int noDisplay(const std::string& why) {
  std::fprintf(stderr,
               "emberstone: no display available (%s); run without a window with "
               "--headless (e.g. emberstone --headless --frames 600 --dump state.json)\n",
               why.c_str());
  return 1;
}

bool displayPresent(std::string& why) {
#if defined(EMBER_HAVE_SDL) && !defined(__EMSCRIPTEN__)
  const ember::sdl::BackEnd* window = app::windowBackEnd(why);
  return window && window->displayAvailable(why);
#elif defined(EMBER_HAVE_SDL)
  (void)why;
  return true;  // the page's canvas
#else
  why = "this build has no window back end";
  return false;
#endif
}

}  // namespace

int readCommandLine(Run& run, int argc, char** argv) {
  std::string error;
  if (!app::parseCommandLine(argc, argv, run.opt, error)) {
    std::fprintf(stderr, "emberstone: %s\n%s", error.c_str(), app::usage());
    return 2;
  }
  if (run.opt.help) {
    std::fputs(app::help().c_str(), stdout);
    return 0;
  }
  if (run.opt.helpScript) {
    std::fputs(ember::scriptCommandTable().c_str(), stdout);
    return 0;
  }
  // A termination signal ends the run as a quit does: exit dump and store commit included.
  ember::stopOnTerminationSignals();
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);  // a reader gone from `--dump -` is a write error, not a death
#endif
  run.wantWindow = !run.opt.headless && run.opt.screenshot.empty();
  return -1;
}

int openWorld(Run& run) {
  const Options& opt = run.opt;
  std::string error;
  // A replay brings its own seed, first scene and store (in memory: a replay never writes the
  // player's progress).
  const bool replaying = !opt.replay.empty();
  if (replaying && !app::readReplay(opt.replay, opt.replayPartial, run.replay, error))
    return fail(2, error);

  ember::WorldConfig cfg;
  cfg.contentDir = opt.contentDir.empty() ? std::string(EMBER_CONTENT_DIR) : opt.contentDir;
  cfg.dataDir = opt.dataDirGiven ? opt.dataDir : app::defaultDataDir();
  cfg.seed = opt.seed;
  if (replaying) {
    if (!app::checkReplayContent(run.replay, opt.replay, cfg.contentDir, error))
      return fail(2, error);
    cfg.seed = run.replay.header.seed;
    cfg.dataDir.clear();
  }
  run.world = std::make_unique<ember::Engine>(cfg);
  ember::Engine& world = *run.world;
  world.log().setEcho(false);
  // Bad content or a scene that cannot load is bad input, like a bad option: exit 2.
  if (!world.loadContent(error)) return fail(2, error);
  run.adsFromContent =
      replaying ? (run.replay.header.flags & ember::kAdsFromContent) != 0 : !opt.contentDir.empty();
  if (run.adsFromContent) {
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

  if (!opt.script.empty()) {
    run.script = std::make_unique<ember::Script>();
    if (!ember::Script::load(opt.script, *run.script, error)) return fail(2, error);
  }
  return -1;
}

int findBackEnd(Run& run) {
  if (run.wantWindow) {
    std::string why;
    if (!displayPresent(why)) return noDisplay(why);
  }
#ifdef EMBER_HAVE_SDL
  std::string error;
  if ((!run.opt.screenshot.empty() || run.wantWindow) && !(run.backEnd = app::windowBackEnd(error)))
    return fail(1, error);
#else
  if (!run.opt.screenshot.empty()) return fail(1, "this build cannot draw screenshots (no SDL)");
#endif
  return -1;
}

void fitScreen(Run& run) {
  // The screen as --size gives it (the 1280x720 reference by default): without a window, dumped
  // positions of anchored controls and a script's fingers agree with a screenshot of that size.
  ember::ScreenMetrics screen;
  screen.width = static_cast<float>(run.opt.width);
  screen.height = static_cast<float>(run.opt.height);
  run.world->ui().setScreen(screen);

  // A player's window keeps no sound-cue record unless a dump or a script will read it.
  if (run.wantWindow && run.opt.replay.empty())
    run.world->audio().setRecording(!run.opt.dump.empty() || run.script != nullptr);
}

int loadFirstScene(Run& run) {
  const Options& opt = run.opt;
  ember::Engine& world = *run.world;
  const bool replaying = !opt.replay.empty();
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
  } else if (!opt.record.empty() || run.wantWindow) {
    std::string why;
    // Natively a player's window keeps its session (an empty name); the page records in memory.
    const std::string file = opt.record.empty() && !kKeepsSessions ? kPageSession : opt.record;
    run.recorder = app::startRecording(world, file, first, run.adsFromContent, why);
    if (run.recorder && file != opt.record)
      run.recorder->setSizeLimit(ember::SessionArchive::kMaxBytes);
    if (!run.recorder && !opt.record.empty()) return fail(1, why);
    if (!run.recorder)
      std::fprintf(stderr, "emberstone: this session is not kept: %s\n", why.c_str());
    if (run.recorder && run.wantWindow) run.recorder->followSystemClock(true);
  }

  if (!run.replayer) run.watcher = std::make_unique<Watcher>(run);
  std::string error;
  if (!world.loadSceneNow(first, error)) return fail(2, error);
  return -1;
}

int setUpInOrder(Run& run) {
  int code = openWorld(run);
  if (code < 0) code = findBackEnd(run);
  if (code < 0) {
    fitScreen(run);
    code = loadFirstScene(run);
  }
  return code;
}

bool opensWindowAhead(const Run& run) {
#if defined(EMBER_HAVE_SDL) && !defined(__EMSCRIPTEN__)
  return run.wantWindow && !run.opt.listScenes;
#else
  (void)run;
  return false;
#endif
}

int setUpBesideWindow(Run& run) {
#if !defined(EMBER_HAVE_SDL) || defined(__EMSCRIPTEN__)
  return setUpInOrder(run);  // not asked for there (opensWindowAhead)
#else
  // The back end and the display's connection first, while this process has one thread: once it
  // has two, every character that stdio reads takes its stream's lock, and the X library reads
  // its input-method tables (a megabyte) a character at a time: 5-6 ms more. The content needs
  // no display, and is read while the window and its renderer are made.
  std::string why;
  const bool present = displayPresent(why);  // the back end is loaded when it says yes
  std::future<int> world = std::async(std::launch::async, [&run, present] {
#ifdef __GLIBC__
    // The content's tree of values grows the heap a little at a time, and each growth takes the
    // process's memory-map lock, which this thread's page faults and the GL driver being mapped
    // by the window's thread want as well: grown 16 MB at a time (untouched, that costs no
    // memory), the renderer is made about 10 ms sooner. glibc's 128 KB again afterwards.
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    int code = openWorld(run);
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, 128 << 10);
#endif
    // Without a display the first scene is not loaded, so that nothing is recorded.
    if (code < 0 && present) {
      fitScreen(run);
      code = loadFirstScene(run);
    }
    return code;
  });
  if (present) {
    run.backEnd = app::windowBackEnd(why);
    openWindowAhead(run);
  }
  const int code = world.get();
  if (code >= 0) return code;  // bad content, or a first scene that does not load: said first
  return present ? -1 : noDisplay(why);
#endif
}

}  // namespace emberstone::app
