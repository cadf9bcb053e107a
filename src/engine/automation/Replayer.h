// Plays a recorded session back (format in Recording.h): the world is put where the recorded run
// started, and before every frame the inputs recorded for it go into the same calls that took
// them (Input, the automation's commands, the wall clock), so the same frames run again.
//
//   Recording rec; ... readRecordingFile(...)          // checked: version, content, whole
//   World world({contentDir, "", rec.header.seed});    // a store in memory: a replay never
//   Replayer replay(world, rec);                       // writes the player's progress
//   replay.restoreStart();
//   world.loadSceneNow(rec.header.startScene, error);
//   while (replay.beforeFrame()) world.frame();
//   replay.divergence()                                 // empty while it followed the recording
#pragma once

#include <string>

#include "engine/automation/Automation.h"
#include "engine/replay/Recording.h"
#include "engine/scene/Engine.h"

namespace ember {

class Engine;

class Replayer {
 public:
  Replayer(Engine& world, const Recording& recording);

  // Whether every record is one the recorder writes: a recording is outside input, and a replay
  // must never run what a recording cannot hold (a `dump FILE` would write anywhere). False with
  // the first offending record in `why`.
  static bool check(const Recording& recording, std::string& why);

  // The store, the log lines (in place of the replay's own), the wall clock and the screen as the
  // recorded run had them at its start.
  void restoreStart();
  // Feeds the inputs due before the next frame; false once the recording is played out (all of
  // it, or up to its last whole frame), or the game quit before that.
  bool beforeFrame();
  uint64_t frames() const { return rec_.wholeFrames; }
  // The first sign that the replay does not follow the recording (a press on an object that is
  // not there, a command that fails, an early quit); empty while it follows.
  const std::string& divergence() const { return divergence_; }

 private:
  void apply(const RecordedEvent& e);
  void diverged(std::string why);

  Engine& world_;
  const Recording& rec_;
  Automation automation_;
  RecordCursor cursor_;
  RecordedEvent next_;
  bool hasNext_ = false;
  std::string divergence_;
};

}  // namespace ember
