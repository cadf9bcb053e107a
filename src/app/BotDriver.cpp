// The bot plays the level with a player's controls (--autoplay; --bot: the on-screen ones, the
// default, or the keys): its input before each logic frame, then the frame, until the level is
// over; one line says how it went. With --screenshot the picture is the level as the bot leaves
// it.
#include <cstdio>

#include "app/Run.h"
#include "app/RunEnd.h"
#include "bot/Bot.h"
#include "engine/base/Stop.h"

namespace emberstone::app {

namespace {

BotInput inputOf(const std::string& name) {
  BotInput input = BotInput::Touch;
  parseBotInput(name, input);  // the command line let through only touch or keys
  return input;
}

class BotDriver final : public Driver {
 public:
  explicit BotDriver(Run& run)
      : Driver(run),
        bot_(*run.world, run.opt.frames >= 0 ? run.opt.frames : Bot::kMaxFrames,
             inputOf(run.opt.bot)) {
    if (!run.opt.screenshot.empty()) startFeedback(run);  // the picture at the end shows them
  }

  bool step() override {
    if (ember::stopRequested() || !bot_.beforeFrame()) return false;
    run_.world->frame();
    return true;
  }

  int finish() override {
    const auto r = bot_.result();
    const std::string line =
        r.scene + " " + (r.finished ? "finished" : (r.lives <= 0 ? "gameover" : "unfinished")) +
        " lives=" + std::to_string(r.lives) + " frames=" + std::to_string(r.frames);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    int code = r.finished ? 0 : 3;
    if (!run_.opt.screenshot.empty() && !drawPicture(run_, {})) code = 1;
    code = endRun(run_, code, line);
    closeWorld(run_);
    return code;
  }

 private:
  Bot bot_;
};

}  // namespace

std::unique_ptr<Driver> botDriver(Run& run) {
  if (!Bot::isLevel(*run.world)) {
    std::fprintf(stderr,
                 "emberstone: --autoplay plays a level, and '%s' is not one (it has no ninja); "
                 "try --scene Level1\n",
                 run.world->sceneName().c_str());
    return nullptr;
  }
  return std::make_unique<BotDriver>(run);
}

}  // namespace emberstone::app
