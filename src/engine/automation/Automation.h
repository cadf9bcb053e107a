// The automation script: one command a line, run between logic frames. The same binary and the
// same commands serve tests, bots and outside checks, headless or in a window. The commands, their
// arguments and what each does are one table (Commands.h; the README's table is printed from it).
//
// OBJ is a path (names joined by '/') or a name; with several, the first active one in scene
// order; OBJ#N is the N-th (from 1, active or not) of the objects with that path or name.
// `finger` coordinates are in screen space (the 1280x720 reference picture, (0,0) at its centre,
// y up); each finger ID is a touch pointer of its own. `hover` and `leave` move the mouse onto
// and off an object. `background` and `foreground` are the app losing and regaining focus; the
// game runs no frames in between, so `frames` there is an error. Blank lines and lines starting
// with '#' are skipped. Every number is range-checked when the script is read; a command that
// names something that does not exist is an error with the line number.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"

namespace ember {

class Engine;
class GameObject;
struct Command;
struct CommandRuns;

// Limits of the script's numbers: beyond them a run would hang or its numbers stop meaning
// anything.
inline constexpr long kMaxScriptFrames = 10'000'000;   // one `frames` or --frames: 46 h of play
inline constexpr float kMaxScreenCoordinate = 100000;  // screen units, either sign
inline constexpr long kMaxFingerId = 999;
inline constexpr int64_t kMaxClockStepMs = 100LL * 365 * 24 * 3600 * 1000;  // 100 years

struct ScriptLine {
  int line = 0;
  std::vector<std::string> words;
  std::string tail;  // texts with blanks: the store's text value, echo's text
};

class Script {
 public:
  // Checks every line's command and arguments; false with "FILE:LINE: what" in `error`.
  static bool parse(std::istream& in, const std::string& name, Script& out, std::string& error);
  // Reads and checks the script file `path` ("-": standard input); false with a one-line error
  // when it cannot be read (a directory, a missing file) or does not check.
  static bool load(const std::string& path, Script& out, std::string& error);
  const std::vector<ScriptLine>& lines() const { return lines_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::vector<ScriptLine> lines_;
};

class Automation {
 public:
  enum class Step { Frame, Stop, Error };

  // `frameLimit` < 0: no limit (the script, or a quit request, ends the run).
  Automation(Engine& world, const Script* script, long frameLimit);
  // Runs the commands due before the next logic frame. Frame: run one frame; Stop: the run is
  // over; Error: `error` says which line failed and why.
  Step beforeFrame(std::string& error);
  // Runs one command now (also used by tests).
  bool execute(const ScriptLine& l, std::string& error);
  // Where `echo` and `dump -` write their lines (standard output, flushed, by default).
  std::function<void(std::string_view line)> print;

  Engine& world() const { return world_; }
  GameObject* object(const std::string& ref) const;  // findForAutomation

 private:
  friend struct CommandRuns;  // the commands (Commands.cpp) keep their state here
  Engine& world_;
  const Script* script_;
  long frameLimit_;
  size_t next_ = 0;
  long pendingFrames_ = 0;
  std::map<uint64_t, int> pressed_;  // objects held by `press`, so `release` can check
  std::set<long> fingers_;           // finger IDs that are down
  ObjectId hovered_;                 // what `hover` put the mouse on
};

// Finds an object for automation: a path or a name, the first active match, else the first;
// "REF#N" is the N-th match in scene order. Null when there is none.
GameObject* findForAutomation(Engine& world, const std::string& ref);

// Whether a recording keeps the command `name` as its line: the only commands a replay runs
// (Commands.h, Recorded). None of them names a file.
bool isRecordedCommand(std::string_view name);

// Input text for a message: quoted, and cut short when long (a script may hold anything), with
// control characters and bytes that are not UTF-8 written as \xNN, so that no input can move a
// terminal's cursor or start a line of its own.
std::string quoteInput(std::string_view text);
// The same without quotes, cut after `max` bytes of the input: "TEXT... (N bytes)".
std::string shownInput(std::string_view text, size_t max);

}  // namespace ember
