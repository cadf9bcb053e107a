// The app's side of "Watch" (WatchDesk.h): when the player asks, the attempt just played is read
// from the session's own recording (the kept session, or --record FILE) and replayed in a world
// of its own (ember::Watch): quickly up to the frame its level loaded, then at the player's pace
// (pause, 2x) under the game's watch bar in a window, or one frame (times the speed) a logic frame
// without one. How it goes reaches the game as the recorded `watch` commands: "started", then
// "ended same" (the watched run ends in the state the attempt ended in) or "ended differs", or
// "failed REASON". Share makes the attempt a recording of its own, ending at the attempt's end
// with the live state's digest: in a browser a link (the page's address with
// #replay=DATA&from=FRAME, DATA the recording deflated and base64url-encoded, FRAME where the
// attempt's level loaded), natively a file beside the progress file; said by "shared TEXT".
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace ember {
class Automation;
class Engine;
class Watch;
namespace sdl {
class Session;
}
}  // namespace ember

namespace emberstone::app {

struct Run;

class Watcher {
 public:
  explicit Watcher(Run& run);
  ~Watcher();

  // Before each logic frame of the live run (its feed): the live state where the attempt ended,
  // an ask taken, the answers so far handed in through `automation` (which records them).
  void beforeFrame(ember::Automation& automation);
  // A window's picture: the watch moved on by `seconds` of real time, and shown under the bar
  // (or not). Without a window the watch moves in beforeFrame.
  void display(ember::sdl::Session& window, double seconds);
  // The watched world to draw under the bar now, or null.
  ember::Engine* shown();

 private:
  void begin();
  void share();
  // Catches up (in a slice of a picture's time when `sliced`), then plays up to `frames`.
  void move(int frames, bool sliced);
  void answer(std::string line) { answers_.push_back(std::move(line)); }

  Run& run_;
  std::unique_ptr<ember::Watch> watch_;
  bool drawn_ = false;    // a window shows it (and paces it)
  uint64_t liveEnd_ = 0;  // the frame the attempt ended at, and the live state's digest there
  uint64_t liveDigest_ = 0;
  int waitedFrames_ = 0;  // for the recording's file to reach the attempt's end
  double owed_ = 0;       // frames of the watch due and not yet run (a window)
  bool started_ = false, ended_ = false;
  std::deque<std::string> answers_;
};

}  // namespace emberstone::app
