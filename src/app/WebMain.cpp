// The browser's main(): the same run as natively (Run.h), driven by the browser's main loop, which
// must get control back every frame. The page (web/pre.js) turns the query string into the
// command line, loads the saved store from IndexedDB before main() runs, and prints
// "emberstone: exit N" once the finish step's store commit is in IndexedDB.
//
// Pacing: a window run steps once per animation frame (its own pacer decides how many logic
// frames are due, and the step presents only when the picture changed). A run without a window
// (--headless, --autoplay, --screenshot) runs logic frames back to back for up to kBatchMs of each
// browser frame, then yields (with --realtime, one logic frame a browser frame).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "app/Run.h"
#include "engine/input/Focus.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"

using namespace emberstone;

namespace {

constexpr double kBatchMs = 12;  // leaves a 60 Hz browser frame some room for its own work

// The page's side (web/pre.js): the store to IndexedDB, then the exit line.
EM_JS(void, pageFinish, (int code), { Module.emberFinish(code); });
EM_JS(void, pageSyncNow, (), { Module.emberSyncNow(); });
// Pictures presented so far (the page's title screen, its tests and figures).
EM_JS(void, pageDrawn, (int pictures), { Module.onEmberPicture(pictures); });

app::Run* run = nullptr;  // lives for the page: main() returns while the loop goes on
bool over = false;
bool held = false;         // a player's run waits at its first picture for the title screen's tap
bool pictureLost = false;  // the WebGL context is lost: no steps until it comes back
int pictures = 0;

void finish() {
  over = true;
  emscripten_cancel_main_loop();
  const int code = app::finishStep(*run);
  std::fflush(stdout);
  std::fflush(stderr);
  pageFinish(code);
}

void browserFrame(void*) {
  if (over) return;
  if (run->mode == app::Run::Mode::Window) {
    if ((held && pictures > 0) || pictureLost) return;
    if (!app::frameStep(*run)) return finish();
    const int presented = static_cast<int>(run->window->presents());
    if (presented != pictures) pageDrawn(pictures = presented);
    return;
  }
  if (run->opt.realtime) {  // --realtime: one logic frame a browser frame, as in a window
    if (!app::frameStep(*run)) finish();
    return;
  }
  const double start = emscripten_get_now();
  do {
    if (!app::frameStep(*run)) return finish();
  } while (emscripten_get_now() - start < kBatchMs);
}

}  // namespace

extern "C" {

// The page was hidden or is being closed: the store goes to IndexedDB now, since a hidden page
// may never run again (a phone discards background tabs).
EMSCRIPTEN_KEEPALIVE void ember_web_hidden() {
  if (run && run->world) run->world->prefs().commit();
  pageSyncNow();
}

// Animation frames stop in a hidden page; a run without a player (a script, a frame count, the
// bot) goes on by timer there, as slowly as the browser lets it.
EMSCRIPTEN_KEEPALIVE void ember_web_timer(int on) {
  if (over) return;
  emscripten_set_main_loop_timing(on ? EM_TIMING_SETTIMEOUT : EM_TIMING_RAF, on ? 16 : 1);
}

// The page's safe area (env(safe-area-inset-*): notch, rounded corners), in CSS pixels; the
// page calls it at the start and whenever the screen turns or resizes.
EMSCRIPTEN_KEEPALIVE void ember_web_safe_area(float left, float top, float right, float bottom) {
  ember::Insets in;
  in.left = left;
  in.top = top;
  in.right = right;
  in.bottom = bottom;
  ember::sdl::setSafeAreaInsets(in);
}

// The page's WebGL context was lost (0: a phone took the GPU back) or restored (1). While lost,
// the run holds as in the background (a level opens its pause board, through the focus path, so
// a replay does the same) and draws nothing; restored, the renderer and its textures are made
// anew, and the player resumes from the board.
EMSCRIPTEN_KEEPALIVE void ember_web_context(int restored) {
  if (over || !run || !run->world || run->mode != app::Run::Mode::Window || !run->window) return;
  if (!restored) {
    if (pictureLost) return;
    pictureLost = true;
    if (run->opt.replay.empty()) ember::enterBackground(*run->world);
    return;
  }
  if (!pictureLost) return;
  pictureLost = false;
  if (!run->window->renewRenderer()) {
    std::fprintf(stderr, "emberstone: the picture cannot be made again; reload the page\n");
    return;
  }
  if (run->opt.replay.empty()) ember::enterForeground(*run->world);
}

// The title screen holds a player's run at its first picture (1) until the tap (0).
EMSCRIPTEN_KEEPALIVE void ember_web_hold(int on) {
  held = on != 0;
}

// The history's back (a phone's back gesture): the game's back key, as a phone's back button.
EMSCRIPTEN_KEEPALIVE void ember_web_back() {
  if (over || !run || !run->world) return;
  run->world->input().keyEvent(ember::Key::Back, true, ember::KeySource::OnScreen);
  run->world->input().keyEvent(ember::Key::Back, false, ember::KeySource::OnScreen);
}

// 1 when the run is automation (the page keeps it going while hidden), else 0.
EMSCRIPTEN_KEEPALIVE int ember_web_automated() {
  return run && (run->script || run->opt.frames >= 0 || run->mode != app::Run::Mode::Window);
}

}  // extern "C"

int main(int argc, char** argv) {
  run = new app::Run;
  const int early = app::setUp(*run, argc, argv);
  if (early >= 0) {
    over = true;
    run->world.reset();
    std::fflush(stdout);
    std::fflush(stderr);
    pageFinish(early);
    return 0;  // the code is the page's exit line; a non-zero return would print after it
  }
  // 0 frames a second: on animation frames. main() returns; the page lives on.
  emscripten_set_main_loop_arg(browserFrame, nullptr, 0, 0);
  return 0;
}
