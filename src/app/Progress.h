// The options board's export and import of the progress file, done between frames where files
// are (ProgressTransfer.h): natively the file --progress-file names (by default
// emberstone-progress.json in the user's documents folder, else the data directory); in the
// browser a download, and an upload the player picks. Each outcome reaches the game as the
// automation's `store exported` / `store offer` command, which a recording keeps; a replay takes
// no asks (its recorded commands bring the outcomes).
#pragma once

#include <string>

namespace ember {
class Automation;
class Engine;
}  // namespace ember

namespace emberstone::app {

// Before each logic frame of a run that is not a replay: the ask the board made, answered
// through `automation` (which records it). `file` empty: the default file.
void serviceProgress(ember::Engine& world, ember::Automation& automation, const std::string& file);

}  // namespace emberstone::app
