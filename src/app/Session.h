// Recording and replaying runs from the command line: --record FILE, a player's window session
// kept in the data directory, and --replay FILE with its refusals and its result.
#pragma once

#include <memory>
#include <string>

#include "engine/automation/Recorder.h"
#include "engine/automation/Replayer.h"
#include "engine/replay/Recording.h"

namespace emberstone::app {

// Starts recording `world` into `file` right before its first scene loads: the header takes the
// store and log lines as they are now and the system's wall clock. `file` empty: a player's
// window session, kept in the data directory (the oldest kept ones dropped). Null with `error`.
std::unique_ptr<ember::Recorder> startRecording(ember::Engine& world, const std::string& file,
                                                const std::string& firstScene, bool adsFromContent,
                                                std::string& error);

// Reads FILE for --replay: false with a one-line refusal (unreadable, not a recording, a newer
// format version, damaged, cut short without `partial`).
bool readReplay(const std::string& file, bool partial, ember::Recording& out, std::string& error);
// Refuses a recording made against other content than `contentDir`.
bool checkReplayContent(const ember::Recording& rec, const std::string& file,
                        const std::string& contentDir, std::string& error);
// After the last replayed frame: says how the replay went and returns the exit code (the recorded
// run's when the replay ended in the same state; 1 when it went its own way).
int finishReplay(ember::Engine& world, const ember::Replayer& replayer, const ember::Recording& rec,
                 const std::string& file);

}  // namespace emberstone::app
