// The command line shared by players and automation.
#pragma once

#include <cstdint>
#include <string>

namespace emberstone::app {

struct Options {
  bool headless = false;
  bool listScenes = false;
  bool help = false;
  bool helpScript = false;  // --help-script: the script commands as a table
  std::string scene;        // first scene; empty: the first in build order
  long frames = -1;         // run this many frames, then exit; <0: no limit (autoplay: the bot's)
  std::string script;       // automation commands; "-" reads standard input
  std::string dataDir;      // where the store lives; empty: the user's data directory
  bool dataDirGiven = false;
  uint64_t seed = 1;
  std::string dump;        // state dump written at exit
  std::string contentDir;  // content/ (default: the source tree's)
  std::string screenshot;  // PNG of frame `frames`, drawn off-screen
  int width = 1280, height = 720;
  bool autoplay = false;       // the bot plays the level(s)
  std::string bot = "touch";   // how it plays: "touch" (on-screen controls) or "keys"
  bool realtime = false;       // headless: 60 logic frames a second of real time, as a window
  std::string record;          // record the session into this file
  std::string replay;          // play this recording back
  bool replayPartial = false;  // a recording cut short plays up to its last whole frame
  double speed = 1;            // a replay in a window: logic frames this many times as fast
  std::string progressFile;    // the options board's export and import (empty: the default)
  long replayFrom = 0;         // a replay in a window: frames before this one run undrawn
};

// False with a one-line error for an unknown option or a bad value.
bool parseCommandLine(int argc, char** argv, Options& out, std::string& error);
const char* usage();  // the short form, after an error
std::string help();   // --help: every option, the script commands, exit codes and controls
inline constexpr long kMaxFrames = 10'000'000;  // --frames: 46 hours of play
// The user's data directory for the store ($XDG_DATA_HOME/emberstone or ~/.local/share/emberstone).
std::string defaultDataDir();

}  // namespace emberstone::app
