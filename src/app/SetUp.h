// The set-up every run shares, in stages, in the order setUp (main.cpp) runs them. Each stage
// that can end the run returns its exit code (help, a list, an error said on stderr), else -1.
#pragma once

namespace emberstone::app {

struct Run;

// The options; --help. Termination signals end the run from here on as a quit does.
int readCommandLine(Run& run, int argc, char** argv);
// The recording to replay, the engine with its content and ad settings, --list-scenes, the
// script (read and checked whole before anything runs).
int openWorld(Run& run);
// The display and back end that a window or a screenshot needs.
int findBackEnd(Run& run);
// The screen of --size and the sound-cue record.
void fitScreen(Run& run);
// The replay's start or the recording's, then the first scene.
int loadFirstScene(Run& run);

// The stages from openWorld to loadFirstScene, one after the other.
int setUpInOrder(Run& run);
// Whether a run sets up beside its window (setUpBesideWindow): a player's window natively (the
// browser's page has one thread), not a run that only lists the scenes.
bool opensWindowAhead(const Run& run);
// The stages from openWorld to loadFirstScene with the window opened on this thread meanwhile
// (openWindowAhead, Driver.h) while the content and the first scene load on a thread of their
// own: the display's connection and the GL driver are most of a start-up and need nothing of
// the world. The display is looked for first, so the first scene loads only where there is one,
// and a run without one stops where it did, with nothing recorded; what goes wrong is said as in
// order (bad content first).
int setUpBesideWindow(Run& run);

}  // namespace emberstone::app
