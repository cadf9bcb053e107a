// The set-up every run shares, in stages, in the order setUp (main.cpp) runs them. Each stage
// that can end the run returns its exit code (help, a list, an error said on stderr), else -1.
#pragma once

#include <future>

namespace emberstone::app {

struct Run;

// The options; --help. Termination signals end the run from here on as a quit does.
int readCommandLine(Run& run, int argc, char** argv);
// The recording to replay, the engine with its content and ad settings, --list-scenes, the
// script (read and checked whole before anything runs).
int openWorld(Run& run);
// A window's back end (SDL and the libraries behind it) loading on a thread of its own while
// openWorld reads the content; findBackEnd then finds it loaded. Nothing to wait for otherwise.
std::future<void> preloadBackEnd(const Run& run);
// The display and back end that a window or a screenshot needs.
int findBackEnd(Run& run);
// The screen of --size and the sound-cue record.
void fitScreen(Run& run);
// The replay's start or the recording's, then the first scene.
int loadFirstScene(Run& run);

}  // namespace emberstone::app
