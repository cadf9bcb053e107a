// A stretch of a recorded session played again in a world of its own (the in-game "Watch",
// WatchDesk.h): the recording is replayed from its start as --replay does, quickly and undrawn up
// to frame `from` (catchUp, in slices so that a window goes on drawing), then one logic frame at a
// time up to frame `to`, where its state is compared with the digest the live run had there.
//
//   Watch w(contentDir, std::move(recording), from, to);
//   if (!w.start(error)) ...
//   while (!w.caughtUp()) w.catchUp(deadline);        // nothing to show yet
//   while (w.frame()) draw(w.world());                 // the attempt
//   w.sameAs(liveDigest)
//
// Its store is in memory and only the recording drives it: it never writes the player's
// progress.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/replay/Recording.h"

namespace ember {

class Engine;
class Replayer;

class Watch {
 public:
  using Clock = std::chrono::steady_clock;

  Watch(std::string contentDir, Recording recording, uint64_t from, uint64_t to);
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // Makes the world (the recording's seed, start, store and screen) and loads its first scene.
  // False with `error` (the recording refused, the content unreadable).
  bool start(std::string& error);
  // Plays undrawn frames towards `from` until `until`; true once there.
  bool catchUp(Clock::time_point until);
  bool caughtUp() const;
  // One more frame of the attempt; false once at `to` (or the recording is played out).
  bool frame();
  bool atEnd() const;
  Engine& world() { return *world_; }
  uint64_t from() const { return from_; }
  uint64_t to() const { return to_; }
  // At the end: whether the state is the live run's (its digest there), and the replay followed
  // the recording all the way.
  bool sameAs(uint64_t liveDigest);
  const std::string& divergence() const;
  // The session up to `to` as a recording of its own (as --record writes one), ending there with
  // the live run's digest and exit code 0: --replay plays it to the attempt's end and checks it.
  std::string recordingToEnd(uint64_t liveDigest) const;

 private:
  std::string contentDir_;
  Recording rec_;  // before the replayer, which reads it
  uint64_t from_, to_;
  std::unique_ptr<Engine> world_;
  std::unique_ptr<Replayer> replayer_;
};

}  // namespace ember
