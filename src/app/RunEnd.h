// What the drivers share: the feeds that run before each logic frame, the picture, and the end
// of every run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ember {
class Automation;
class DrawLayer;
class Engine;
}  // namespace ember

namespace emberstone::app {

struct Run;

// Before each logic frame: false once the run is over.
using Feed = std::function<bool(ember::Engine&)>;
// The options board's export or import (Progress.h) and the attempt watched again (Watcher.h),
// then the script's commands due before the frame; a failing line ends the run with `code` 2
// (said on stderr).
Feed scriptFeed(ember::Automation& automation, int& code, Run& run);
// The recording's inputs due before the frame; a replay stops on a termination signal as any
// run does (the exit dump still happens).
Feed replayFeed(Run& run);

// The feedback effects of a run that draws (a window, a picture), from its next frame on; the
// layers its pictures carry (none before it starts).
void startFeedback(Run& run);
std::vector<ember::DrawLayer*> feedbackLayers(Run& run);

// Draws --screenshot of the world as it is now, with the feedback's effects; false when it failed
// (said on stderr).
bool drawPicture(Run& run, const Feed& feed);

// The end of every run once its frames are over: the recording's end record (with `code` and
// `result`), the store's commit, then the exit dump unless `dump` is false. Returns `code` with
// what failed on the way.
int endRun(Run& run, int code, const std::string& result, bool dump = true);
// A replay's verdict once its frames are over (finishReplay): the recorded run's exit code, or 1
// when it went its own way.
int replayVerdict(Run& run);
// The replayer, then the world (which commits the store).
void closeWorld(Run& run);

}  // namespace emberstone::app
