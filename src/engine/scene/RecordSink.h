// Where what reaches the engine from outside the frame loop is written down when a session is
// recorded: the input layer, the on-screen layout, the automation and the frame loop hand it
// over as it comes. The session's recorder (automation/Recorder.h) is the one there is; the
// engine holds it as this, so that those layers need nothing of the recorder itself.
#pragma once

#include <string>

#include "engine/base/Keys.h"
#include "engine/base/Math.h"
#include "engine/base/ScreenLayout.h"
#include "engine/scene/Ref.h"

namespace ember {

class RecordSink {
 public:
  // Every call is ignored from inside a frame: the game's own input replays by itself.
  virtual void key(Key k, bool down, KeySource source) = 0;  // Key::Count: every key let go
  virtual void pointer(PointerOp op, int pointer, Vec2 screen, ObjectId target,
                       unsigned phasesAhead) = 0;
  virtual void command(std::string line) = 0;  // an automation command that changes the game
  virtual void focus(bool back) = 0;
  virtual void screen(const ScreenMetrics& m) = 0;  // the layout's screen changed
  virtual void frameEnded() = 0;                    // the frame loop calls it last

 protected:
  ~RecordSink() = default;
};

}  // namespace ember
