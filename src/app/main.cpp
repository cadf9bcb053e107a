// emberstone: the game for players and the same binary for automation (see --help).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "ads/AdsSettings.h"
#include "app/CommandLine.h"
#if __has_include("app/Bot.h")
#include "app/Bot.h"
#define EMBER_BOT 1
#endif
#include "engine/Audio.h"
#include "engine/Automation.h"
#include "engine/SceneCatalogue.h"
#include "engine/StateDump.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "engine/headless/HeadlessApp.h"

#if defined(EMBER_HAVE_SDL) && __has_include("engine/sdl/SdlApp.h")
#include "app/WindowBackEnd.h"
#define EMBER_WINDOW 1
#endif

using namespace emberstone;

namespace {

bool displayPresent(std::string& why) {
#ifdef EMBER_WINDOW
  const ember::sdl::BackEnd* window = app::windowBackEnd(why);
  return window && window->displayAvailable(why);
#else
  why = "this build has no window back end";
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  app::Options opt;
  std::string error;
  if (!app::parseCommandLine(argc, argv, opt, error)) {
    std::fprintf(stderr, "emberstone: %s\n%s", error.c_str(), app::usage());
    return 2;
  }
  if (opt.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }

  ember::WorldConfig cfg;
  cfg.contentDir = opt.contentDir.empty() ? std::string(EMBER_CONTENT_DIR) : opt.contentDir;
  cfg.dataDir = opt.dataDirGiven ? opt.dataDir : app::defaultDataDir();
  cfg.seed = opt.seed;
  auto world = std::make_unique<ember::World>(cfg);
  world->log().setEcho(false);
  if (!world->loadContent(error)) {
    std::fprintf(stderr, "emberstone: %s\n", error.c_str());
    return 1;
  }
  if (!opt.contentDir.empty()) {
    // The ad identifiers are settings shipped with the content.
    std::string adsError;
    if (!emberstone::useAdsSettingsFile(cfg.contentDir + "/settings/ads.json", adsError))
      world->log().line(adsError);
  }
  if (opt.listScenes) {
    const auto& e = world->scenes().entries();
    for (size_t i = 0; i < e.size(); ++i) std::printf("%zu %s\n", i, e[i].name.c_str());
    return 0;
  }

  // The script is read and checked whole before anything runs.
  std::unique_ptr<ember::Script> script;
  if (!opt.script.empty()) {
    script = std::make_unique<ember::Script>();
    bool ok;
    if (opt.script == "-") {
      ok = ember::Script::parse(std::cin, "<stdin>", *script, error);
    } else {
      std::ifstream in(opt.script);
      if (!in) {
        std::fprintf(stderr, "emberstone: cannot open script '%s'\n", opt.script.c_str());
        return 2;
      }
      ok = ember::Script::parse(in, opt.script, *script, error);
    }
    if (!ok) {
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

  // The screen as --size gives it (the 1280x720 reference by default): without a window, dumped
  // positions of anchored controls and a script's fingers agree with a screenshot of that size.
  ember::ScreenMetrics screen;
  screen.width = static_cast<float>(opt.width);
  screen.height = static_cast<float>(opt.height);
  world->ui().setScreen(screen);

  const std::string first = opt.scene.empty() ? world->scenes().startScene() : opt.scene;
  if (!world->loadSceneNow(first, error)) {
    std::fprintf(stderr, "emberstone: %s\n", error.c_str());
    return 1;
  }

#ifdef EMBER_BOT
  if (opt.autoplay) {
    // The bot plays the level with the player's keys; one line per level played.
    emberstone::app::Bot bot(*world);
    while (bot.beforeFrame()) world->frame();
    const auto r = bot.result();
    std::printf("%s %s lives=%d frames=%ld\n", r.scene.c_str(),
                r.finished ? "finished" : (r.lives <= 0 ? "gameover" : "unfinished"), r.lives,
                r.frames);
    if (!opt.dump.empty()) {
      std::string err;
      if (!ember::writeStateDump(*world, opt.dump, err))
        std::fprintf(stderr, "emberstone: %s\n", err.c_str());
    }
    world.reset();
    return r.finished ? 0 : 3;
  }
#else
  if (opt.autoplay) {
    std::fprintf(stderr, "emberstone: this build has no bot\n");
    return 2;
  }
#endif

  ember::Automation automation(*world, script.get(), opt.frames);
  int code = 0;
  auto perFrame = [&](ember::World&) {
    switch (automation.beforeFrame(error)) {
      case ember::Automation::Step::Frame:
        return true;
      case ember::Automation::Step::Stop:
        return false;
      case ember::Automation::Step::Error:
        std::fprintf(stderr, "emberstone: %s\n", error.c_str());
        code = 2;
        return false;
    }
    return false;
  };

#ifdef EMBER_WINDOW
  const ember::sdl::BackEnd* window = nullptr;
  if ((!opt.screenshot.empty() || wantWindow) && !(window = app::windowBackEnd(error))) {
    std::fprintf(stderr, "emberstone: %s\n", error.c_str());
    return 1;
  }
  if (!opt.screenshot.empty()) {
    if (!window->screenshot(*world, opt.screenshot, static_cast<int>(opt.frames), opt.width,
                            opt.height, perFrame, error)) {
      std::fprintf(stderr, "emberstone: %s\n", error.c_str());
      return 1;
    }
  } else if (wantWindow) {
    // A player's session keeps no sound record unless a dump or a script will read it.
    world->audio().setRecording(!opt.dump.empty() || script != nullptr);
    ember::sdl::Options wo;
    wo.width = opt.width;
    wo.height = opt.height;
    const int rc = window->run(*world, wo, perFrame);
    if (code == 0) code = rc;
  } else
#else
  if (!opt.screenshot.empty()) {
    std::fprintf(stderr, "emberstone: this build cannot draw screenshots (no SDL)\n");
    return 1;
  }
#endif
  {
    ember::headless::run(*world, perFrame, opt.realtime);
  }

  if (!opt.dump.empty()) {
    std::string err;
    if (!ember::writeStateDump(*world, opt.dump, err)) {
      std::fprintf(stderr, "emberstone: %s\n", err.c_str());
      return 1;
    }
  }
  world.reset();  // commits the store
  return code;
}
