// "Watch": the attempt just played, replayed inside the game from the session's recording, between
// the game's result and game-over screens (in a frame) and the app (between frames, where the
// recording and the second world that replays it are):
//
//   the screen that offers Watch shows -> attemptEnded(frame) -> the player presses Watch: ask()
//   -> before the next frame the app takes the ask, reads the kept recording, starts a world of
//   its own that replays it (quickly up to the frame the attempt's level loaded, then at the
//   player's pace) and draws that world under the game's watch bar -> it hands in how it goes as
//   the automation's recorded `watch started|ended|failed` commands -> the bar shows it; its
//   pause, 2x and back (stop()) are read by the app every picture. Share (askShare) makes the
//   attempt a recording of its own (a link in a browser, a file natively), said by `watch shared`.
//
// The watched world has a store in memory and replays only the recording: it never writes
// progress. A replay of the session shows the same bar (the answers are recorded); it watches
// nothing itself.
#pragma once

#include <cstdint>
#include <string>

namespace ember {

class WatchDesk {
 public:
  enum class State : uint8_t { Off, Asked, Playing, Ended, Failed };

  // --- the game
  // The attempt (the level's load up to this frame) is over: its result or game over shows.
  void attemptEnded(uint64_t frame) { endedAt_ = frame; }
  uint64_t endedAt() const { return endedAt_; }
  void ask() {
    state_ = State::Asked;
    asked_ = true;
    paused_ = false;
    speed_ = 1;
  }
  void stop() {  // back to the screen: the app drops the watch
    state_ = State::Off;
    shared_.clear();
  }
  void setPaused(bool on) { paused_ = on; }
  void setSpeed(int times) { speed_ = times < 1 ? 1 : (times > 4 ? 4 : times); }
  State state() const { return state_; }
  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  // The answer's words: why it failed, or whether it ended as the attempt did ("same").
  const std::string& detail() const { return detail_; }

  // Share the watched attempt (a link in a browser, a recording file natively).
  void askShare() { shareAsked_ = true; }
  // What came of the last share (a recorded answer), empty before one.
  const std::string& shared() const { return shared_; }

  // --- the app, between frames: an ask made since it last looked
  bool takeAsk() {
    const bool a = asked_;
    asked_ = false;
    return a;
  }
  bool takeShare() {
    const bool a = shareAsked_;
    shareAsked_ = false;
    return a;
  }

  // --- the automation's `watch` commands (recorded)
  void sharedAs(std::string what) { shared_ = std::move(what); }
  void answer(State s, std::string detail) {
    if (state_ == State::Off) return;  // the player went back meanwhile
    state_ = s;
    detail_ = std::move(detail);
  }

 private:
  State state_ = State::Off;
  bool asked_ = false, paused_ = false, shareAsked_ = false;
  int speed_ = 1;
  uint64_t endedAt_ = 0;
  std::string detail_, shared_;
};

}  // namespace ember
